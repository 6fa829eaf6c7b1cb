// What a message box shows and what a user copies from it, read as a user
// reads the screen: the message laid out in the box, where each character of
// it is drawn, and the text a click, a double-click, select-all and the copy
// key put on the clipboard.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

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

// The number of lines the shown text is laid out in.
inline int linesShown(QMessageBox *box)
{
    const ShownMessage shown = shownMessage(box);
    int lines = 0;
    if (shown.document)
        for (QTextBlock block = shown.document->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
    return lines;
}

// A user's click into the shown text, on its first character; false when
// the box shows no text.
inline bool clickIntoText(QMessageBox *box)
{
    const ShownMessage shown = shownMessage(box);
    if (!shown.document)
        return false;
    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier, shown.area->mapTo(box, whereDrawn(shown, 0)));
    return true;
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
        clickIntoText(box);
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
