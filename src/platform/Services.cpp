#include "platform/Services.h"

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/WindowPlace.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QInputDialog>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

namespace {

QPointer<QWidget> &programMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The window that a box raised now speaks for, so that the box stands over
// it and is centred on it. The innermost modal window first: the window
// system may not have handed it the focus yet, and the active window is
// then another (or none, while the user is in another program). Without a
// modal window, the active one; else the main window while it is on the
// screen.
QWidget *boxOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *main = programMainWindow();
    return main && main->isVisible() && !main->isMinimized() ? main : nullptr;
}

class DesktopServices final : public Services {
public:
    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        // On the heap and watched: the box is a child of its owner, which
        // takes it along should it go while the box is open.
        QWidget *owner = boxOwner();
        QPointer<MessageBox> box = new MessageBox(owner, prompt);
        box->setWindowTitle(title);
        switch (style & 0xF0) {
        case Msg::Critical: box->setIcon(QMessageBox::Critical); break;
        case Msg::Question: box->setIcon(QMessageBox::Question); break;
        case Msg::Exclamation: box->setIcon(QMessageBox::Warning); break;
        case Msg::Information: box->setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B { QMessageBox::StandardButton button; int answer; };
        std::vector<B> buttons;
        switch (style & 0x0F) {
        case Msg::OKCancel: buttons = {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}}; break;
        case Msg::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
            break;
        case Msg::YesNoCancel:
            buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
            break;
        case Msg::YesNo: buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}}; break;
        case Msg::RetryCancel: buttons = {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}}; break;
        default: buttons = {{QMessageBox::Ok, Msg::OK}}; break;
        }
        QMessageBox::StandardButtons set;
        for (const B &b : buttons)
            set |= b.button;
        box->setStandardButtons(set);
        box->setDefaultButton(buttons.front().button);
        // Sized and placed before its window is made (see placeWindow).
        box->fitToText();
        placeWindow(box, owner);
        const int pressed = box->exec();
        delete box;
        for (const B &b : buttons)
            if (pressed == b.button)
                return b.answer;
        // Closing the box answers as its cancelling button would.
        return (style & 0x0F) == Msg::OKOnly ? Msg::OK : ((style & 0x0F) == Msg::YesNo ? Msg::No : Msg::Cancel);
    }

    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        QWidget *owner = boxOwner();
        QPointer<QInputDialog> box = new QInputDialog(owner);
        box->setWindowTitle(title);
        box->setLabelText(prompt);
        box->setTextValue(defaultText);
        box->adjustSize();
        placeWindow(box, owner);
        const bool ok = box->exec() == QDialog::Accepted && box;
        const QString text = ok ? box->textValue() : QString();
        delete box;
        return text;
    }

    void showModal(QWidget *window) override
    {
        if (auto *dialog = qobject_cast<QDialog *>(window)) {
            // A dialog the program has not placed goes over its parent, as
            // the toolkit would put it once its window is made; placed now,
            // its window is made there and the boxes it raises find it there.
            if (!dialog->isVisible() && !dialog->testAttribute(Qt::WA_Moved))
                placeWindow(dialog, dialog->parentWidget());
            dialog->exec();
            return;
        }
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        QEventLoop loop;
        struct Watcher : QObject {
            QEventLoop *loop;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
                    loop->quit();
                return false;
            }
        } watcher;
        watcher.loop = &loop;
        window->installEventFilter(&watcher);
        if (window->isVisible())
            loop.exec();
        window->removeEventFilter(&watcher);
    }

    bool openUrl(const QUrl &url) override
    {
        if (!isOpenableUrl(url))
            return false;
        return QDesktopServices::openUrl(url);
    }

    bool openProgramReport(const QString &path) override
    {
        if (!isProgramReport(path))
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath()));
    }

    void beep() override { QApplication::beep(); }

    void setBusy(bool busy) override
    {
        if (busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
        }
    }

    QDate today() override { return QDate::currentDate(); }
    QDateTime now() override { return QDateTime::currentDateTime(); }

    qint64 elapsedMs() override
    {
        static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
        return timer.elapsed();
    }

    double random() override { return QRandomGenerator::global()->generateDouble(); }

    void exitProgram(int code) override
    {
        // Like the old End statement: nothing after it runs. Every write of the
        // program is committed as it is made, so nothing is lost.
        std::fflush(nullptr);
        std::_Exit(code);
    }

    void logOff() override
    {
        // Ask the login manager to end the user's desktop sessions.
        QProcess::startDetached(QStringLiteral("loginctl"),
                                {QStringLiteral("terminate-user"), QString::number(::getuid())});
    }
};

std::unique_ptr<Services> &current()
{
    static std::unique_ptr<Services> instance = std::make_unique<DesktopServices>();
    return instance;
}

} // namespace

Services &services() { return *current(); }

Services &desktopServices()
{
    static DesktopServices desktop;
    return desktop;
}

std::unique_ptr<Services> setServices(std::unique_ptr<Services> replacement)
{
    std::unique_ptr<Services> previous = std::move(current());
    current() = replacement ? std::move(replacement) : std::make_unique<DesktopServices>();
    return previous;
}

void setProgramMainWindow(QWidget *window) { programMainWindow() = window; }

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isMailAddress(const QUrl &url)
{
    return url.isValid() && url.scheme().toLower() == QLatin1String("mailto") && !url.path().isEmpty();
}

bool isOpenableUrl(const QUrl &url) { return isWebAddress(url) || isMailAddress(url); }

namespace {

// What the desktop could not open, said so that the user can open it by hand.
void tellNotOpened(const QString &prompt)
{
    services().msgBox(prompt, int(Msg::OKOnly) + int(Msg::Information), QStringLiteral("Atención"));
}

bool openOrTell(const QUrl &url, const QString &refusal)
{
    if (services().openUrl(url))
        return true;
    tellNotOpened(refusal);
    return false;
}

} // namespace

bool openWebAddress(const QUrl &url)
{
    return isWebAddress(url) && openOrTell(url, QStringLiteral("No se ha podido abrir la dirección ") +
                                                    url.toDisplayString() + QStringLiteral("; ábrala en el navegador."));
}

bool openMailAddress(const QUrl &url)
{
    return isMailAddress(url) && openOrTell(url, QStringLiteral("No se ha podido abrir el programa de correo; escriba a ") +
                                                     url.path() + QStringLiteral("."));
}

void showProgramReport(const QString &path)
{
    if (services().openProgramReport(path))
        return;
    tellNotOpened(QStringLiteral("No se ha podido abrir el informe; está guardado en ") +
                  QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool isProgramReport(const QString &path)
{
    const QString folder = Settings::programFolder();
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QFileInfo file(path);
    const QString suffix = file.suffix().toLower();
    if (file.isSymLink() || !file.isFile() || (suffix != QLatin1String("htm") && suffix != QLatin1String("html")))
        return false;
    // Compared once links and "..", in the path or the folder, are resolved.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && QFileInfo(file.canonicalFilePath()).absolutePath() == canonicalFolder;
}
