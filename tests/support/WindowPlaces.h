// Where the windows and boxes a test opens stand: the screen size the test
// gives them, whether a box stands over its window, and where each window's
// native window was made and went once it was on the screen.
#pragma once

#include "platform/WindowPlace.h"

#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <ostream>
#include <string>
#include <gtest/gtest.h>
#include <vector>

// A place as a failure reads it: "x,y widthxheight".
inline std::string placeText(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}
inline void PrintTo(const QRect &r, std::ostream *os) { *os << placeText(r); }

// The screen of the given size for the windows opened while it lives, or
// the area of one that a panel above or left of it leaves them.
struct ScreenOfSize {
    explicit ScreenOfSize(QSize size) { setScreenAreaForTests(QRect(QPoint(0, 0), size)); }
    explicit ScreenOfSize(const QRect &area) { setScreenAreaForTests(area); }
    ~ScreenOfSize() { setScreenAreaForTests(QRect()); }
    ScreenOfSize(const ScreenOfSize &) = delete;
    ScreenOfSize &operator=(const ScreenOfSize &) = delete;
};

// A box stands over `window` when that window is its parent (the window
// system keeps it above it) and it is centred on it.
inline testing::AssertionResult standsOver(const QWidget *box, const QWidget *window)
{
    const QWidget *owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    if (owner != window)
        return testing::AssertionFailure() << "the box stands over "
                                           << (!owner ? "no window"
                                               : owner->objectName().isEmpty()
                                                   ? owner->metaObject()->className()
                                                   : owner->objectName().toStdString());
    const QPoint offset = box->frameGeometry().center() - window->frameGeometry().center();
    if (offset.manhattanLength() > 4)
        return testing::AssertionFailure() << "the box is off the window's centre by " << offset.x() << ", "
                                           << offset.y();
    return testing::AssertionSuccess();
}

// Where a window stood as it was shown: the place its native window was made
// at, before the window's own show handling could move it. The first window
// shown that `matches` is recorded while the watch lives; a window moved once
// made may be reported by a window manager at the screen's corner.
struct MadeAt : QObject {
    std::function<bool(QWidget *)> matches;
    QRect place;
    explicit MadeAt(std::function<bool(QWidget *)> which) : matches(std::move(which)) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Show && place.isNull() && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && matches(w))
                if (QWindow *window = w->windowHandle())
                    place = window->geometry();
        }
        return false;
    }
};

// Every window shown while the watch lives that `matches`, in the order they
// were shown: where its native window was made, and each place and size it
// was given once its native window was on the screen, until it was hidden.
// A window moved or resized once mapped may be sent by a window manager that
// is still framing it to where it stood in between, the screen's corner.
struct ShownPlaces : QObject {
    struct Shown {
        QPointer<QWidget> window;
        QRect made;
        std::vector<QRect> later;
        bool hidden = false;
    };
    std::function<bool(QWidget *)> matches;
    std::vector<Shown> shown;
    explicit ShownPlaces(std::function<bool(QWidget *)> which) : matches(std::move(which))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (e->type() == QEvent::Show && matches(w) && w->windowHandle())
            shown.push_back({w, w->windowHandle()->geometry(), {}});
        for (Shown &s : shown) {
            if (s.window != w || s.hidden)
                continue;
            if (e->type() == QEvent::Hide)
                s.hidden = true;
            else if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && w->windowHandle()->isVisible())
                s.later.push_back(w->geometry());
        }
        return false;
    }
};
