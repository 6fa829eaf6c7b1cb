// What a window shows of its texts, read as a user reads the screen: every
// caption of a label or a button, where it is drawn, and whether it is drawn
// whole (its text in the control's font within the room the control gives
// it, and within every container around it); the frames it draws and the
// captions each holds; whether the window stands on the screen, and each
// entry takes its own clicks.
#pragma once

#include "support/WidgetInput.h"
#include "support/WindowPlaces.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSignalSpy>
#include <QWidget>
#include <memory>
#include <set>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct ShownText {
    QWidget *control = nullptr;
    QString text;
    QRect drawn;      // where the text is drawn, in the window's pixels
    QRect ink;        // the pixels its letters cover (a wrapped text: where it is drawn)
    QRect room;       // the room the control gives it, in the window's pixels
    bool whole = true; // the text fits its room and is inside every container
    std::string name() const
    {
        const QVariant index = control->property("Index");
        return (control->objectName() + (index.isValid() ? "(" + index.toString() + ")" : QString()) + " \"" +
                text.trimmed() + "\"")
            .toStdString();
    }
};


// Every non-empty caption of a label or a button that the window shows
// (hidden ones and ones scrolled wholly out of their container left out).
inline std::vector<ShownText> shownTexts(QWidget *window)
{
    std::vector<ShownText> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        auto *label = qobject_cast<QLabel *>(w);
        auto *button = qobject_cast<QAbstractButton *>(w);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.trimmed().isEmpty())
            continue;
        const QFontMetrics fm(w->font());
        QRect room;
        QSize need;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        int flags = Qt::TextShowMnemonic;
        if (label) {
            room = captionRoom(label);
            align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
            if (label->wordWrap())
                flags |= Qt::TextWordWrap;
        } else {
            room = captionRoom(button);
            if (qobject_cast<QPushButton *>(button))
                align = Qt::AlignCenter;
        }
        need = fm.boundingRect(room, int(align) | flags, text).size();
        need.setWidth(std::max(need.width(), (flags & Qt::TextWordWrap) ? 0 : fm.horizontalAdvance(text)));
        ShownText t;
        t.control = w;
        t.text = text;
        const QRect local = QStyle::alignedRect(Qt::LeftToRight, align, need, room);
        t.drawn = QRect(w->mapTo(window, local.topLeft()), local.size());
        t.ink = (flags & Qt::TextWordWrap) ? t.drawn
                                           : fm.tightBoundingRect(text).translated(t.drawn.left(), t.drawn.top() + fm.ascent());
        t.room = QRect(w->mapTo(window, room.topLeft()), room.size());
        t.whole = need.width() <= room.width() && need.height() <= room.height();
        // The containers clip what passes their edges.
        bool inView = true;
        for (QWidget *p = w; p && p != window; p = p->parentWidget()) {
            QWidget *container = p->parentWidget();
            const QRect area(container->mapTo(window, QPoint(0, 0)), container->size());
            if (!area.intersects(t.drawn))
                inView = false;
            else if (!area.contains(t.drawn))
                t.whole = false;
        }
        if (inView)
            out.push_back(t);
    }
    return out;
}

// The frames the window shows, each QFrame drawing a rectangle round its
// edges (those scrolled wholly out of their containers left out), and where
// their lines run, in the window's pixels.
struct ShownFrame {
    QFrame *frame = nullptr;
    QRect outer;   // the lines' outer edge
    QRect inner;   // inside the lines
    QRect visible; // the part of the frame its containers leave in view
    // Whether a line of the frame, where it is in view, crosses the text.
    bool crosses(const QRect &text) const
    {
        const QRect seen = text & visible;
        return !seen.isEmpty() && !inner.contains(seen);
    }
};

inline std::vector<ShownFrame> shownFrames(QWidget *window)
{
    std::vector<ShownFrame> out;
    for (QFrame *f : window->findChildren<QFrame *>()) {
        const QFrame::Shape shape = f->frameShape();
        if (f->isWindow() || !f->isVisibleTo(window) || shape == QFrame::NoFrame || shape == QFrame::HLine ||
            shape == QFrame::VLine || f->frameWidth() <= 0)
            continue;
        const QRect outer(f->mapTo(window, QPoint(0, 0)), f->size());
        QRect visible = outer;
        for (QWidget *container = f->parentWidget(); container != window; container = container->parentWidget())
            visible &= QRect(container->mapTo(window, QPoint(0, 0)), container->size());
        const int line = f->frameWidth();
        if (!visible.isEmpty())
            out.push_back({f, outer, outer.adjusted(line, line, -line, -line), visible});
    }
    return out;
}

// What the frames of the window hold: for each caption drawn wholly inside a
// frame's lines, "<frame> holds <caption>", the frame called by its name or,
// without one, by its place among the unnamed ones.
inline std::set<std::string> framedCaptions(QWidget *window)
{
    const std::vector<ShownText> texts = shownTexts(window);
    std::set<std::string> out;
    int unnamed = 0;
    for (const ShownFrame &f : shownFrames(window)) {
        const QVariant index = f.frame->property("Index");
        const std::string frame = f.frame->objectName().isEmpty()
                                      ? "frame " + std::to_string(unnamed++)
                                      : (f.frame->objectName() + (index.isValid() ? "(" + index.toString() + ")" : QString()))
                                            .toStdString();
        for (const ShownText &t : texts)
            if (t.control != f.frame && f.inner.contains(t.ink))
                out.insert(frame + " holds " + t.name());
    }
    return out;
}

// Every text the window shows is whole, none is drawn over another and no
// frame's line runs through one.
inline void expectWholeAndApart(QWidget *window)
{
    const std::vector<ShownText> texts = shownTexts(window);
    for (const ShownText &t : texts)
        EXPECT_TRUE(t.whole) << t.name() << " is cut: it needs " << t.drawn.width() << "x" << t.drawn.height()
                             << " px, its room is " << t.room.width() << "x" << t.room.height();
    // A caption drawn again a few pixels off, as a shadow under it, is not
    // another text.
    const auto shadows = [](const ShownText &a, const ShownText &b) {
        return a.text == b.text && (a.drawn.center() - b.drawn.center()).manhattanLength() <= 6;
    };
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b)
            EXPECT_FALSE(texts[a].drawn.intersects(texts[b].drawn) && !shadows(texts[a], texts[b]))
                << texts[a].name() << " runs into " << texts[b].name();
    // Nor does a frame's line run through a caption.
    for (const ShownFrame &f : shownFrames(window))
        for (const ShownText &t : texts)
            EXPECT_FALSE(t.control != f.frame && f.crosses(t.ink))
                << "the lines of the frame at " << placeText(f.outer) << " run through " << t.name() << " drawn at "
                << placeText(t.ink);
}

// The window stands wholly on the screen.
inline void expectOnTheScreen(const QWidget *window, QSize screen)
{
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(window->frameGeometry()))
        << window->objectName().toStdString() << " stands at " << window->x() << "," << window->y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on a " << screen.width()
        << "x" << screen.height() << " screen";
}

// A click at the start, the middle and the end of each entry's text reaches
// that entry alone.
inline void expectEachEntryTakesItsOwnClicks(QWidget *window, const std::vector<LabelButton *> &entries)
{
    for (LabelButton *entry : entries) {
        const std::vector<ShownText> texts = shownTexts(window);
        const auto shown = std::find_if(texts.begin(), texts.end(), [entry](const ShownText &t) { return t.control == entry; });
        ASSERT_NE(shown, texts.end()) << entry->objectName().toStdString() << " shows no text";
        const QRect &drawn = shown->drawn;
        for (const QPoint at : {QPoint(drawn.left() + 1, drawn.center().y()), drawn.center(),
                                QPoint(drawn.right() - 1, drawn.center().y())}) {
            std::vector<std::unique_ptr<QSignalSpy>> clicks;
            for (LabelButton *e : entries)
                clicks.push_back(std::make_unique<QSignalSpy>(e, &LabelButton::clicked));
            userClickAt(window, at);
            for (size_t k = 0; k < entries.size(); ++k)
                EXPECT_EQ(clicks[k]->count(), entries[k] == entry ? 1 : 0)
                    << "a click at " << at.x() << "," << at.y() << " on " << shown->name() << " reaches "
                    << entries[k]->objectName().toStdString() << " \"" << entries[k]->text().trimmed().toStdString()
                    << "\"";
        }
    }
}
