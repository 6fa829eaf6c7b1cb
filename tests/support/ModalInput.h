// Acting in a window that the program shows modally through the production
// modal show (FakeServices::realModal), as a user would: a zero timer armed
// before the window opens fires inside its modal loop, finds the window by
// its objectName, waits until it is active, and hands it to the test, which
// types and clicks in it with QTest and leaves it closed or hidden.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// The shown top-level window whose objectName is `name`, or, for windows
// that Qt makes (the input box), whose class is.
inline QWidget *shownWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && (w->objectName() == name || QLatin1String(w->metaObject()->className()) == name))
            return w;
    }
    return nullptr;
}

// Runs `act` on the window named `name` once the program shows it. A window
// that `act` leaves open is closed, so that a failing test cannot hang in
// the modal loop; that counts as a failure.
inline void whenShown(const QString &name, std::function<void(QWidget *)> act, int rounds = 1000)
{
    QTimer::singleShot(0, qApp, [name, act, rounds] {
        QPointer<QWidget> w = shownWindow(name);
        if (!w) {
            if (rounds > 0)
                whenShown(name, act, rounds - 1);
            else
                ADD_FAILURE() << "no window " << name.toStdString() << " was shown";
            return;
        }
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << name.toStdString();
        act(w);
        if (w && w->isVisible()) {
            ADD_FAILURE() << "the window " << name.toStdString() << " was left open";
            w->close();
        }
    });
}
