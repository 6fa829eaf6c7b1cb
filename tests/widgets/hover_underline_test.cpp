// The line under a hovered label button, shared by every window but never
// held past the close of the window it belongs to.
#include "widgets/HoverUnderline.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds one form that owns two labels with different text colours and two hidden lines, so a test
// can tell which label placed a line. The unique_ptr owns the form, and the form as parent owns
// the other four widgets.
struct Window {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    LabelButton *aceptar = new LabelButton("Aceptar", form.get());
    LabelButton *cancelar = new LabelButton("Cancelar", form.get());
    LineShape *line = new LineShape(form.get());
    LineShape *other = new LineShape(form.get());

    Window()
    {
        form->resize(300, 200);
        // The expected underline runs along the label's bottom edge: y = 100 + 18 = 118, and x
        // goes from 20 to 20 + 80 = 100.
        aceptar->setGeometry(20, 100, 80, 18);
        aceptar->setForeColor(QColor(0, 0, 128));
        cancelar->setGeometry(150, 100, 90, 18);
        cancelar->setForeColor(QColor(128, 0, 0));
        // Both lines start hidden, so a visible line proves that HoverUnderline showed it.
        line->hide();
        other->hide();
        form->show();
    }
};

TEST(HoverUnderline, PlacesTheLineUnderTheLabelInItsTextColour)
{
    Window w;
    HoverUnderline("Subrallame", w.aceptar, w.line);
    EXPECT_TRUE(w.line->isVisible());
    EXPECT_EQ(QLine(w.line->X1(), w.line->Y1(), w.line->X2(), w.line->Y2()), QLine(20, 118, 100, 118));
    EXPECT_EQ(w.line->borderColor(), QColor(0, 0, 128));
    EXPECT_EQ(gUltimaLinea(), w.line);

    // One line shared by two labels moves under the second.
    HoverUnderline("Subrallame", w.cancelar, w.line);
    // Cancelar's bottom edge gives x from 150 to 150 + 90 = 240 at y 118, and the line takes that
    // label's red.
    EXPECT_EQ(QLine(w.line->X1(), w.line->Y1(), w.line->X2(), w.line->Y2()), QLine(150, 118, 240, 118));
    EXPECT_EQ(w.line->borderColor(), QColor(128, 0, 0));

    // The main window's tags change nothing; the tag is compared with its case.
    for (const char *tag : {"Mas", "Favorito", "Cotizaciones", "Menos"}) {
        // These tags come with null label and line pointers; the visible line is the proof that
        // nothing was dereferenced or hidden.
        HoverUnderline(tag, nullptr, nullptr);
        EXPECT_TRUE(w.line->isVisible()) << tag;
    }
    // The lower-case tag does not match "Subrallame", so the call hides the last line shown
    // instead of placing it.
    HoverUnderline("subrallame", w.aceptar, w.line);
    EXPECT_FALSE(w.line->isVisible());
}

TEST(HoverUnderline, BackgroundHidesOnlyTheLineShownLast)
{
    Window w;
    HoverUnderline("Subrallame", w.aceptar, w.line);
    HoverUnderline("Subrallame", w.cancelar, w.other);
    EXPECT_TRUE(w.line->isVisible()) << "a line shown before is not hidden by the next";
    // An empty tag with null pointers stands for a move over the background; only the line
    // recorded last is hidden.
    HoverUnderline("", nullptr, nullptr);
    EXPECT_FALSE(w.other->isVisible());
    EXPECT_TRUE(w.line->isVisible());
}

TEST(HoverUnderline, ForgetsTheLineOfAClosedWindow)
{
    Window first;
    HoverUnderline("Subrallame", first.aceptar, first.line);
    // close() only hides this top-level form, yet the recorded line must already be forgotten.
    first.form->close();
    EXPECT_EQ(gUltimaLinea(), nullptr);

    // A background move before any label of the new window was hovered
    // touches nothing.
    Window second;
    // A line shown directly, not through HoverUnderline, is not recorded, so the background move
    // below leaves it alone.
    second.line->show();
    HoverUnderline("", nullptr, nullptr);
    EXPECT_TRUE(second.line->isVisible());

    HoverUnderline("Subrallame", second.aceptar, second.line);
    // Resetting the form destroys it and its lines. The background call after it would touch a
    // destroyed widget if the record were kept.
    second.form.reset();
    EXPECT_EQ(gUltimaLinea(), nullptr);
    HoverUnderline("", nullptr, nullptr);
}

void mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at = {5, 5})
{
    // A release carries no held buttons, as in real events where the released button is already
    // up; other events hold the given button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(LabelButton, ClickDoubleClickAndMove)
{
    Window w;
    int clicks = 0, doubles = 0, moves = 0;
    QObject::connect(w.aceptar, &LabelButton::clicked, [&] { ++clicks; });
    QObject::connect(w.aceptar, &LabelButton::doubleClicked, [&] { ++doubles; });
    QObject::connect(w.aceptar, &LabelButton::mouseMoved,
                     [&](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) {
                         ++moves;
                         EXPECT_EQ(b, Qt::NoButton);
                         EXPECT_EQ(p, QPoint(7, 3));
                     });

    // A double-click: press, release, double-click, release gives one click.
    mouse(w.aceptar, QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(w.aceptar, QEvent::MouseButtonRelease, Qt::LeftButton);
    mouse(w.aceptar, QEvent::MouseButtonDblClick, Qt::LeftButton);
    mouse(w.aceptar, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);

    // Released away from the label: no click.
    mouse(w.aceptar, QEvent::MouseButtonPress, Qt::LeftButton);
    // x 500 lies outside the 80-wide label, so releasing there must not count as a click.
    mouse(w.aceptar, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(500, 5));
    EXPECT_EQ(clicks, 1);

    EXPECT_TRUE(w.aceptar->hasMouseTracking()) << "moves without a button held must arrive";
    // The event has no button held and sits at (7, 3), the values the mouseMoved slot above
    // checks.
    QMouseEvent move(QEvent::MouseMove, QPointF(7, 3), w.aceptar->mapToGlobal(QPointF(7, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.aceptar, &move);
    EXPECT_EQ(moves, 1);
}

} // namespace
