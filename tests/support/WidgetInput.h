// Mouse and key input sent to a widget as a user's click, double-click,
// pointer move or key press would be.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

// A click of `button` at `at` (press and release); with `twice`, the second
// click of a double-click follows (double-click and release).
inline void clickWidget(QWidget *w, QPoint at = QPoint(3, 3), bool twice = false,
                        Qt::MouseButton button = Qt::LeftButton)
{
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (twice) {
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
    }
}

// The pointer moving over the widget to `at` with no button held.
inline void moveOverWidget(QWidget *w, QPoint at = QPoint(2, 2))
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A click on the shown widget at `at` (in the widget's coordinates) sent
// through its window as the system sends a user's click; the timestamps keep
// two calls from making a double-click.
inline void userClickAt(QWidget *w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(w->window()->windowHandle(), button, Qt::NoModifier, w->mapTo(w->window(), at));
}

// The same at the middle of the widget.
inline void userClick(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    userClickAt(w, w->rect().center(), button);
}

// Two quick clicks on the shown widget, within the double-click interval:
// the system turns the second press into a double-click.
inline void userDoubleClick(QWidget *w)
{
    QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       w->mapTo(w->window(), w->rect().center()));
}

// A key pressed while `w` has the focus; `text` is what the key types.
inline void press(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}
