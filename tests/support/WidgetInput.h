// Mouse input sent to a widget as a user's click or double-click would be.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A left click at `at` (press and release); with `twice`, the second click
// of a double-click follows (double-click and release).
inline void clickWidget(QWidget *w, QPoint at = QPoint(3, 3), bool twice = false)
{
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (twice) {
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
    }
}
