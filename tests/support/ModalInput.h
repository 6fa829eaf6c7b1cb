// Acting in a window that the program shows modally through the production
// modal show (FakeServices::realModal), as a user would: a zero timer armed
// before the window opens fires inside its modal loop, finds the window by
// its objectName, waits until it is active, and hands it to the test, which
// types and clicks in it with QTest and leaves it closed or hidden.
#pragma once

#include "support/WidgetInput.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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

// Runs `read` on the next message box that the program shows (through the
// production box, FakeServices::realBoxes) while `scope` lives, and then
// presses its default button. It waits for the box's showing without
// spinning, so the box may come after a long dialogue.
inline void whenBoxShown(QObject *scope, std::function<void(QMessageBox *)> read)
{
    struct Watch : QObject {
        std::function<void(QMessageBox *)> read;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched)) {
                qApp->removeEventFilter(this);
                deleteLater();
                whenShown(QStringLiteral("QMessageBox"), [read = read](QWidget *w) {
                    auto *box = qobject_cast<QMessageBox *>(w);
                    ASSERT_NE(box, nullptr);
                    read(box);
                    userClick(box->defaultButton());
                });
            }
            return false;
        }
    };
    auto *watch = new Watch;
    watch->read = std::move(read);
    watch->setParent(scope);
    qApp->installEventFilter(watch);
}
