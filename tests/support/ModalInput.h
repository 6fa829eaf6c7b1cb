// Acting in a window that the program shows modally through the production
// modal show (FakeServices::realModal), as a user would: a zero timer armed
// before the window opens fires inside its modal loop, finds the window by
// its objectName, waits until it is active, and hands it to the test, which
// types and clicks in it with QTest and leaves it closed or hidden.
#pragma once

#include "support/WidgetInput.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>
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

// The text a message box shows, as it is laid out on the screen, and the
// widget it is drawn in (where a user clicks to select it).
struct ShownMessage {
    const QTextDocument *document = nullptr;
    QWidget *area = nullptr;
};

inline ShownMessage shownMessage(QMessageBox *box)
{
    for (const QTextDocument *document : box->findChildren<QTextDocument *>()) {
        auto *widget = qobject_cast<QWidget *>(document->parent() ? document->parent()->parent() : nullptr);
        if (!widget || !widget->isVisible())
            continue;
        auto *viewport = widget->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
        return {document, viewport ? viewport : widget};
    }
    return {};
}

// Where the character at `position` of the shown text is drawn, in the
// coordinates of the area it is drawn in.
inline QPoint whereDrawn(const ShownMessage &shown, int position)
{
    const QTextBlock block = shown.document->findBlock(position);
    const QTextLayout *layout = block.layout();
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    const qreal x = (line.cursorToX(inBlock) + line.cursorToX(inBlock + 1)) / 2;
    return (layout->position() + QPointF(x, line.y() + line.height() / 2)).toPoint();
}

// Every line of the shown text lies inside the area it is drawn in, that
// area inside the box, and the box inside the screen's width.
inline testing::AssertionResult messageFits(QMessageBox *box)
{
    const ShownMessage shown = shownMessage(box);
    if (!shown.document)
        return testing::AssertionFailure() << "the box shows no text";
    const QRectF area = shown.area->rect();
    int lines = 0;
    for (QTextBlock block = shown.document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i, ++lines) {
            const QTextLine line = layout->lineAt(i);
            const QRectF drawn(layout->position() + QPointF(line.x(), line.y()),
                               QSizeF(line.naturalTextWidth(), line.height()));
            if (!area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
                return testing::AssertionFailure() << "line " << lines << " is drawn at " << drawn.x() << ","
                                                   << drawn.y() << " " << drawn.width() << "x" << drawn.height()
                                                   << ", outside its area of " << area.width() << "x"
                                                   << area.height();
        }
    }
    const QRect inBox(shown.area->mapTo(box, QPoint(0, 0)), shown.area->size());
    if (!box->rect().contains(inBox))
        return testing::AssertionFailure() << "the text's area runs out of the box";
    if (box->frameGeometry().width() > box->screen()->availableGeometry().width())
        return testing::AssertionFailure() << "the box is " << box->frameGeometry().width()
                                           << " pixels wide, wider than the screen";
    return testing::AssertionSuccess() << lines << " lines";
}

// What a user gets on the clipboard by a double-click on the shown text at
// `position` (none: by clicking into it and selecting it all) and the copy
// key.
inline QString copiedFromBox(QMessageBox *box, int position = -1)
{
    const ShownMessage shown = shownMessage(box);
    if (!shown.document)
        return QStringLiteral("(no text shown)");
    QApplication::clipboard()->clear();
    QWindow *window = box->windowHandle();
    if (position < 0) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, shown.area->mapTo(box, whereDrawn(shown, 0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    } else {
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, shown.area->mapTo(box, whereDrawn(shown, position)));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text();
}

// A message box read as a user reads it: its text laid out inside it, and
// what a user copies from it, all of it or the word double-clicked at
// `position`, the message's own text.
inline void expectBoxGivesItsText(QMessageBox *box, const QString &message, int position)
{
    EXPECT_TRUE(messageFits(box));
    EXPECT_EQ(copiedFromBox(box), message);
    const QString word = copiedFromBox(box, position);
    const qsizetype start = message.lastIndexOf(word, position);
    EXPECT_TRUE(!word.isEmpty() && start >= 0 && start + word.size() > position)
        << "double-clicked at " << position << ": " << word.toStdString();
}
