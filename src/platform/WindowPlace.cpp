#include "platform/WindowPlace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

QRect screenAreaForTests;

// The least a window manager's frame is reckoned to take before one is
// known: borders and a title bar.
constexpr int kFrameBorder = 4;
constexpr int kTitleHeight = 24;
// A reported frame wider than a title bar is not a frame: right after a
// window is mapped the window system may report it smaller than its window.
constexpr int kWidestFrameSide = 64;

bool framedByWindowManager(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && !(w->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)) &&
           type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// A frame as the window system reports it, when it looks like one.
QMargins saneFrame(const QMargins &frame)
{
    for (const int side : {frame.left(), frame.top(), frame.right(), frame.bottom()})
        if (side < 0 || side > kWidestFrameSide)
            return {};
    return frame;
}

// The frame the window system reports around a shown window.
QMargins shownFrame(const QWidget *w)
{
    if (!w->isVisible())
        return {};
    const QRect inner = w->geometry(), outer = w->frameGeometry();
    return saneFrame(QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                              outer.bottom() - inner.bottom()));
}

// The frame the platform gives a window as soon as its native window is
// made, asked once of a window made for the purpose and never shown: known
// where the platform draws the frames itself (and on the offscreen platform
// of the tests); none where a window manager draws them (X11), which tells
// a window's frame only once it has framed it.
QMargins platformFrame()
{
    static const QMargins frame = [] {
        QWindow probe;
        probe.create();
        return saneFrame(probe.frameMargins());
    }();
    return frame;
}

QMargins widest(const QMargins &a, const QMargins &b)
{
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

} // namespace

QRect screenArea(const QWidget *window)
{
    if (!screenAreaForTests.isEmpty())
        return screenAreaForTests;
    QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void setScreenAreaForTests(const QRect &area) { screenAreaForTests = area; }

QMargins windowFrame(const QWidget *window)
{
    if (!window || !framedByWindowManager(window))
        return {};
    if (const QMargins own = shownFrame(window); !own.isNull())
        return own;
    if (const QMargins platform = platformFrame(); !platform.isNull())
        return platform;
    QMargins others;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows)
        if (other != window && framedByWindowManager(other))
            others = widest(others, shownFrame(other));
    if (!others.isNull())
        return others;
    const QStyle *style = window->style();
    const int border = std::max(kFrameBorder, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    const int title = std::max(kTitleHeight, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return {border, title + border, border, border};
}

void placeWindow(QWidget *window, const QWidget *owner)
{
    if (!window)
        return;
    const QWidget *over = owner ? owner->window() : nullptr;
    if (over == window)
        over = nullptr;
    const QRect area = screenArea(over ? over : window);
    if (area.isEmpty())
        return;
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    // Frame over frame: the window's frame centred on its owner's.
    const QMargins frame = windowFrame(window);
    QRect framed(QPoint(0, 0), window->size().grownBy(frame));
    framed.moveCenter(over ? over->geometry().marginsAdded(windowFrame(over)).center() : area.center());
    const int left = std::max(area.left(), std::min(framed.left(), area.right() + 1 - framed.width()));
    const int top = std::max(area.top(), std::min(framed.top(), area.bottom() + 1 - framed.height()));
    // The window's own geometry, inside its frame, whether or not the window
    // system knows the frame yet.
    window->setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), window->size()));
}

void fillScreenArea(QWidget *window)
{
    if (!window)
        return;
    const QRect area = screenArea(window);
    if (!area.isEmpty())
        window->setGeometry(area.marginsRemoved(windowFrame(window)));
}
