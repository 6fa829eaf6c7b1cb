// The drawing surface: the old picture box's user scale, its current
// position and text measures, and the picture box that paints into a
// backing image.
#include "platform/PictureBox.h"
#include "platform/RecordingSurface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using P = RecordingSurface::Primitive;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DrawSurface, FreshSurfaceMeasuresInTwips)
{
    RecordingSurface s(QSize(200, 100));
    EXPECT_EQ(s.ScaleLeft(), 0);
    EXPECT_EQ(s.ScaleTop(), 0);
    EXPECT_EQ(s.ScaleWidth(), 3000);
    EXPECT_EQ(s.ScaleHeight(), 1500);
    EXPECT_EQ(s.toPixels(QPointF(1500, 750)), QPointF(100, 50));
}

TEST(DrawSurface, UserScaleWithValuesGrowingUpward)
{
    RecordingSurface s(QSize(1100, 500), QSizeF(10, 20));
    // The chart's scale: x from -65 over 1100 units, y from 118 down to 0.
    s.setScaleTop(118);
    s.setScaleHeight(-118);
    s.setScaleLeft(-65);
    s.setScaleWidth(1100);
    EXPECT_EQ(s.toPixels(QPointF(-65, 118)), QPointF(0, 0));
    EXPECT_EQ(s.toPixels(QPointF(1035, 0)), QPointF(1100, 500));
    const QPointF u = s.toUser(QPointF(550, 250));
    EXPECT_DOUBLE_EQ(u.x(), 485);
    EXPECT_DOUBLE_EQ(u.y(), 59);
    // Text measures in the scale; the height is negative like the scale's.
    EXPECT_DOUBLE_EQ(s.TextWidth("abc"), 30);
    EXPECT_DOUBLE_EQ(s.TextHeight("abc"), -118.0 * 20 / 500);
    EXPECT_DOUBLE_EQ(s.TextHeight(""), s.TextHeight("x"));

    // Unusable values leave the scale as it was.
    for (double bad : {0.0, kInf, kNaN})
        s.setScaleHeight(bad);
    s.setScaleTop(kNaN);
    s.Scale(0, 0, 0, 10);
    EXPECT_EQ(s.ScaleHeight(), -118);
    EXPECT_EQ(s.ScaleTop(), 118);
    EXPECT_EQ(s.ScaleLeft(), -65);
}

TEST(DrawSurface, CurrentPositionFollowsTheOldControl)
{
    RecordingSurface s(QSize(100, 100), QSizeF(5, 10));
    s.Scale(0, 100, 100, 0); // y grows upward, one unit a pixel
    s.setCurrentX(20);
    s.setCurrentY(80);
    s.setForeColor(QColor(1, 2, 3));
    s.Print("hola");
    ASSERT_EQ(s.primitives.size(), 1u);
    EXPECT_EQ(s.primitives[0].kind, P::Text);
    EXPECT_EQ(s.primitives[0].a, QPointF(20, 80));
    EXPECT_EQ(s.primitives[0].color, QColor(1, 2, 3));
    // Printing moves to the start of the next line, one text height down.
    EXPECT_EQ(s.CurrentX(), 0);
    EXPECT_EQ(s.CurrentY(), 70);

    s.setDrawWidth(3);
    s.Line(10, 10, 30, 40);
    EXPECT_EQ(s.CurrentX(), 30);
    EXPECT_EQ(s.CurrentY(), 40);
    EXPECT_EQ(s.primitives.back().width, 3);
    EXPECT_EQ(s.primitives.back().color, QColor(1, 2, 3)); // no colour given: the fore colour
    s.setDrawWidth(0);
    EXPECT_EQ(s.DrawWidth(), 1);

    s.Cls();
    EXPECT_EQ(s.primitives.back().kind, P::Clear);
    EXPECT_EQ(s.CurrentX(), 0);
    EXPECT_EQ(s.CurrentY(), 0);
}

TEST(DrawSurface, NonFiniteCoordinatesNeverReachThePainter)
{
    RecordingSurface s;
    s.setCurrentX(5);
    s.setCurrentY(6);
    s.Line(0, 0, kInf, 1, Qt::red);
    s.Line(kNaN, 0, 1, 1, Qt::red);
    s.Box(0, -kInf, 1, 1, Qt::red);
    s.FilledBox(0, 0, 1, kNaN, Qt::red);
    EXPECT_TRUE(s.primitives.empty());
    EXPECT_EQ(s.CurrentX(), 5);
    EXPECT_EQ(s.CurrentY(), 6);
    s.setCurrentY(kNaN);
    s.Print("x");
    EXPECT_TRUE(s.primitives.empty());
}

// Reads a pixel of the picture box's backing image.
QColor pixel(PictureBox &box, int x, int y) { return QColor(box.image().pixel(x, y)); }

TEST(PictureBox, DrawsIntoAPersistentImageInTheUserScale)
{
    PictureBox box;
    box.resize(200, 100);
    box.setBackColor(Qt::white);
    box.Cls();
    box.Scale(0, 10, 20, 0); // 10 pixels a unit, y upward
    box.FilledBox(2, 2, 6, 8, QColor(0, 128, 0));
    box.Line(10, 5, 18, 5, QColor(255, 0, 0));
    EXPECT_EQ(pixel(box, 40, 50), QColor(0, 128, 0)); // inside the box
    EXPECT_EQ(pixel(box, 10, 50), QColor(Qt::white));
    EXPECT_EQ(pixel(box, 140, 50), QColor(255, 0, 0)); // on the line at y = 5
    EXPECT_EQ(pixel(box, 140, 30), QColor(Qt::white));

    // Repainting the widget copies the image; the drawing stays.
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(40, 50)), QColor(0, 128, 0));
    EXPECT_EQ(pixel(box, 40, 50), QColor(0, 128, 0));

    // Growing the widget keeps what was drawn; the user scale stays.
    box.resize(300, 150);
    EXPECT_EQ(box.image().size(), QSize(300, 150));
    EXPECT_EQ(pixel(box, 40, 50), QColor(0, 128, 0));
    EXPECT_EQ(pixel(box, 250, 120), QColor(Qt::white));
    EXPECT_EQ(box.ScaleWidth(), 20);
}

TEST(PictureBox, LinesAndBoxesTogetherPaintAsOneByOne)
{
    // Crossing, touching and far-reaching segments and boxes, drawn in one
    // call and one by one, in pens one to three pixels wide.
    std::vector<QLineF> lines;
    std::vector<std::pair<QPointF, QPointF>> boxes;
    for (int i = 0; i < 60; ++i) {
        lines.emplace_back(i * 1.7, 5 + 40 * std::sin(i * 0.9), (i + 1) * 1.7, 5 + 40 * std::sin((i + 1) * 0.9));
        boxes.emplace_back(QPointF(i * 1.6, 50 + 10 * std::cos(i)), QPointF(i * 1.6 + 0.4, 20));
    }
    lines.emplace_back(-1e9, 30, 1e9, 31);
    lines.emplace_back(kNaN, 0, 10, 10);  // left out
    boxes.emplace_back(QPointF(kInf, 0), QPointF(10, 10));  // left out
    for (int width = 1; width <= 3; ++width) {
        PictureBox together, apart;
        for (PictureBox *b : {&together, &apart}) {
            b->resize(160, 90);
            b->Scale(0, 100, 100, -10);
            b->Cls();
            b->setDrawWidth(width);
        }
        together.Lines(lines, Qt::blue);
        together.FilledBoxes(boxes, Qt::red);
        for (const QLineF &l : lines)
            apart.Line(l.x1(), l.y1(), l.x2(), l.y2(), Qt::blue);
        for (const auto &[a, b] : boxes)
            apart.FilledBox(a.x(), a.y(), b.x(), b.y(), Qt::red);
        EXPECT_EQ(together.image(), apart.image()) << "pen " << width;
        EXPECT_EQ(together.CurrentX(), apart.CurrentX());
        EXPECT_EQ(together.CurrentY(), apart.CurrentY());
    }
}

TEST(PictureBox, LevelAndUprightLinesLightWhatThePainterLights)
{
    // Segments of every length down to a few 64ths of a pixel, at arbitrary
    // fractions, whole and half pixels, a little left of the image and
    // beyond its edges, drawn as lines and as box outlines, against the
    // painter's own one-pixel pen.
    std::mt19937 random(14);
    std::uniform_real_distribution<double> place(-3, 43), length(0, 3);
    PictureBox box;
    box.resize(40, 40);
    box.Scale(0, 0, 40, 40);
    QImage painted(40, 40, QImage::Format_RGB32);
    for (int i = 0; i < 4000; ++i) {
        double x = place(random), y1 = place(random);
        double y2 = y1 + (i % 3 == 0 ? length(random) / 8 : i % 3 == 1 ? length(random) : place(random) - y1);
        if (i % 5 == 1) {
            x = std::round(x * 2) / 2;
            y1 = std::round(y1 * 2) / 2;
            y2 = std::round(y2 * 2) / 2;
        } else if (i % 5 == 2) {
            x = -0.5 / 64 * length(random);
        }
        const bool upright = i % 2 == 0;
        const QLineF line = upright ? QLineF(x, y1, x, y2) : QLineF(y1, x, y2, x);
        box.Cls();
        painted.fill(box.BackColor());
        QPainter painter(&painted);
        painter.setPen(QPen(Qt::blue, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        if (i % 4 < 2) {
            box.Line(line.x1(), line.y1(), line.x2(), line.y2(), Qt::blue);
            painter.drawLine(line);
        } else {
            // A box with the segment's ends as one corner's coordinates.
            const QPointF a(y1, y2), b(x, x + length(random));
            box.Box(a.x(), a.y(), b.x(), b.y(), Qt::blue);
            const QPointF corners[] = {a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y()), a};
            for (int k = 0; k < 4; ++k)
                painter.drawLine(QLineF(corners[k], corners[k + 1]));
        }
        painter.end();
        ASSERT_EQ(box.image(), painted) << "segment " << i << ": " << line.x1() << "," << line.y1() << " to "
                                        << line.x2() << "," << line.y2();
    }
}

TEST(PictureBox, FarAwayAndThinShapesDrawSafely)
{
    PictureBox box;
    box.resize(100, 100);
    box.Cls();
    box.Scale(0, 100, 100, 0);
    // A line to a point far outside still shows its visible part.
    box.Line(0, 50, 1e300, 50, Qt::blue);
    EXPECT_EQ(pixel(box, 60, 50), QColor(Qt::blue));
    box.FilledBox(-1e300, 10, 1e300, 20, Qt::red);
    EXPECT_EQ(pixel(box, 50, 85), QColor(Qt::red));
    // A box narrower than a pixel still fills one column.
    box.FilledBox(30.2, 60, 30.4, 70, Qt::darkGreen);
    EXPECT_EQ(pixel(box, 30, 35), QColor(Qt::darkGreen));
    box.Box(-1e300, 1e300, 70, 30, Qt::black);
    EXPECT_EQ(pixel(box, 70, 40), QColor(Qt::black)); // its right side
}

TEST(PictureBox, DefaultScaleFollowsTheSize)
{
    PictureBox box;
    box.resize(80, 40);
    EXPECT_EQ(box.ScaleWidth(), pixelsToTwips(80));
    EXPECT_EQ(box.ScaleHeight(), pixelsToTwips(40));
    EXPECT_EQ(box.controlGeometry(), QRect(0, 0, 80, 40));
    EXPECT_GT(box.TextWidth("MMMM"), box.TextWidth("M"));
}

TEST(PictureBox, MouseEventsArriveInTheUserScale)
{
    PictureBox box;
    box.resize(200, 100);
    box.Scale(-100, 50, 100, -50);
    struct Event {
        char kind;
        int button, shift;
        double x, y;
    };
    std::vector<Event> seen;
    QObject::connect(&box, &PictureBox::MouseDown, [&](int b, int s, double x, double y) { seen.push_back({'D', b, s, x, y}); });
    QObject::connect(&box, &PictureBox::MouseMove, [&](int b, int s, double x, double y) { seen.push_back({'M', b, s, x, y}); });
    QObject::connect(&box, &PictureBox::MouseUp, [&](int b, int s, double x, double y) { seen.push_back({'U', b, s, x, y}); });
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
        QMouseEvent e(type, at, box.mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(&box, &e);
    };
    send(QEvent::MouseButtonPress, QPointF(150, 25), Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    send(QEvent::MouseMove, QPointF(100, 50), Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
    send(QEvent::MouseButtonRelease, QPointF(150, 25), Qt::RightButton, Qt::NoButton, Qt::AltModifier);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, 'D');
    EXPECT_EQ(seen[0].button, 2);
    EXPECT_EQ(seen[0].shift, 1);
    EXPECT_DOUBLE_EQ(seen[0].x, 50);
    EXPECT_DOUBLE_EQ(seen[0].y, 25);
    EXPECT_EQ(seen[1].kind, 'M');
    EXPECT_EQ(seen[1].button, 3); // a move reports every button held
    EXPECT_EQ(seen[1].shift, 2);
    EXPECT_DOUBLE_EQ(seen[1].x, 0);
    EXPECT_DOUBLE_EQ(seen[1].y, 0);
    EXPECT_EQ(seen[2].kind, 'U');
    EXPECT_EQ(seen[2].button, 2);
    EXPECT_EQ(seen[2].shift, 4);
}

} // namespace
