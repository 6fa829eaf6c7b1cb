#include "widgets/FormLayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace {
// Shared by every window that scales, for the life of the program.
double referenceWidth = DesignWidthTwips;
double referenceHeight = DesignHeightTwips;

// A label whose caption is centred, right-aligned or wrapped was laid out to
// a width: shrinking it to its caption would move the caption and the area
// that answers the mouse, so it keeps its box.
bool laidOutToAWidth(const QLabel *label)
{
    const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
    return label->wordWrap() || (horizontal & (Qt::AlignHCenter | Qt::AlignRight)) != 0;
}

bool isControl(const QWidget *w)
{
    const QString name = w->objectName();
    return !w->isWindow() && !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}
} // namespace

void CenterForm(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void ScaleFormControls(QWidget *window, int referenceFlag)
{
    if (!window)
        return;
    if (referenceFlag == 0) {
        referenceWidth = DesignWidthTwips;
        referenceHeight = DesignHeightTwips;
    }
    const double width = pixelsToTwips(window->width());
    const double height = pixelsToTwips(window->height());
    const double wr = referenceWidth > 0 ? width / referenceWidth : 1;
    const double hr = referenceHeight > 0 ? height / referenceHeight : 1;
    referenceWidth = width;
    referenceHeight = height;

    auto scaled = [](int v, double ratio) { return int(std::lround(v * ratio)); };
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!isControl(w))
            continue;
        const QRect g = w->geometry();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const bool keepsBox = label->frameShape() != QFrame::NoFrame || laidOutToAWidth(label);
            label->setGeometry(scaled(g.x(), wr), scaled(g.y(), hr), scaled(g.width(), wr),
                               keepsBox ? scaled(g.height(), hr) : g.height());
            if (!keepsBox) {
                // A borderless label sizes itself to its caption from now on.
                label->setProperty("autoSize", true);
                label->adjustSize();
            }
        } else {
            w->setGeometry(scaled(g.x(), wr), scaled(g.y(), hr), scaled(g.width(), wr), scaled(g.height(), hr));
        }
    }
}
