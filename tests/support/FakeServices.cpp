#include "support/FakeServices.h"

#include <QWidget>

int FakeServices::msgBox(const QString &prompt, int style, const QString &title)
{
    boxes.push_back({prompt, style, title});
    if (onBox)
        onBox(boxes.back());
    if (realBoxes)
        return desktopServices().msgBox(prompt, style, title);
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    const int buttons = style & 0x0F;
    if (buttons == Msg::YesNo || buttons == Msg::YesNoCancel)
        return Msg::Yes;
    if (buttons == Msg::AbortRetryIgnore)
        return Msg::Ignore;
    return Msg::OK;
}

QString FakeServices::inputBox(const QString &prompt, const QString &, const QString &defaultText)
{
    inputPrompts << prompt;
    if (inputs.empty())
        return defaultText;
    QString s = inputs.front();
    inputs.pop_front();
    return s;
}

void FakeServices::showModal(QWidget *window)
{
    modalShown.push_back(window);
    if (realModal) {
        desktopServices().showModal(window);
        return;
    }
    window->show();
    if (modalDriver)
        modalDriver(window);
    else
        window->close();
}

bool FakeServices::openUrl(const QUrl &url)
{
    opened.push_back(url);
    return !refuseOpen && isOpenableUrl(url);
}

bool FakeServices::openProgramReport(const QString &path)
{
    reports.push_back(path);
    return !refuseOpen && isProgramReport(path);
}

double FakeServices::random()
{
    if (randoms.empty())
        return 0.0;
    const double r = randoms.front();
    randoms.pop_front();
    return r;
}

FakeServices::Scope::Scope()
{
    auto fake = std::make_unique<FakeServices>();
    fake_ = fake.get();
    previous_ = setServices(std::move(fake));
}

FakeServices::Scope::~Scope() { setServices(std::move(previous_)); }
