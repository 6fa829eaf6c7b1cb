// The chart panel's drawing, checked on the primitives it asks of a
// recording surface: scale, title, value labels, grid and frame, lines,
// bars, candles and vertical marks; and one drawing rendered to pixels.
#include "charts/ChartPanel.h"
#include "text/Colors.h"
#include "core/Globals.h"
#include "platform/PictureBox.h"
#include "platform/RecordingSurface.h"
#include "support/QStringPrinter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using P = RecordingSurface::Primitive;

const double kGrid = 6332608;                // &H60A0C0
const QColor kGridColour(192, 160, 96);
const QColor kLabelColour(96, 80, 48);       // half the grid colour number
const QColor kMarkColour(240, 208, 144);     // grid colour number + &H303030

// The recording surface measures text in 7 x 13 pixel cells on 1000 x 500.
constexpr double kCellW = 7, kCellH = 13, kPxW = 1000, kPxH = 500;

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::state().logaritmica = false;
        g.Picture(&surface);
        g.ColorCuadricula(kGrid);
        g.mascara("##0.##");
    }
    void TearDown() override { Globals::state().logaritmica = false; }

    void setValues(int set, const std::vector<double> &values)
    {
        for (size_t k = 0; k < values.size(); ++k) {
            g.ThisPoint(double(k + 1));
            g.ThisSet(set);
            g.Graphdata(values[k]);
        }
    }

    std::vector<P> lines(const QColor &colour) const
    {
        std::vector<P> out;
        for (const auto &p : surface.of(P::Line))
            if (p.color == colour)
                out.push_back(p);
        return out;
    }

    // Horizontal lines across the grid, by their level.
    std::vector<double> gridLevels() const
    {
        std::vector<double> out;
        for (const auto &p : lines(kGridColour))
            if (p.a.x() == -5 && p.b.x() == 1005)
                out.push_back(p.a.y());
        return out;
    }

    RecordingSurface surface{QSize(int(kPxW), int(kPxH)), QSizeF(kCellW, kCellH)};
    ChartPanel g;
};

void expectSegment(const P &p, double x1, double y1, double x2, double y2, const char *what)
{
    EXPECT_NEAR(p.a.x(), x1, 1e-9) << what;
    EXPECT_NEAR(p.a.y(), y1, 1e-9) << what;
    EXPECT_NEAR(p.b.x(), x2, 1e-9) << what;
    EXPECT_NEAR(p.b.y(), y2, 1e-9) << what;
}

TEST_F(Drawing, ScaleTitleLabelsAndGrid)
{
    g.NumPoints(2);
    g.NumSets(1);
    g.ColorLinea(1, 255);
    setValues(1, {100, 100}); // range 0 to 100
    g.YAxisTicks(5);
    g.graphtitle("Precio");
    surface.setForeColor(QColor(1, 2, 3));
    g.DrawMode(2);

    EXPECT_DOUBLE_EQ(surface.ScaleTop(), 109);
    EXPECT_DOUBLE_EQ(surface.ScaleHeight(), -118);
    EXPECT_DOUBLE_EQ(surface.ScaleLeft(), -65);
    EXPECT_DOUBLE_EQ(surface.ScaleWidth(), 1100);
    ASSERT_EQ(surface.primitives.front().kind, P::Clear);

    const double textHeight = kCellH * -118 / kPxH;
    const auto texts = surface.of(P::Text);
    ASSERT_EQ(texts.size(), 5u);
    // The title, at x 0 half a line below the top, in the fore colour it found.
    EXPECT_EQ(texts[0].text, "Precio");
    EXPECT_EQ(texts[0].color, QColor(1, 2, 3));
    EXPECT_DOUBLE_EQ(texts[0].a.x(), 0);
    EXPECT_DOUBLE_EQ(texts[0].a.y(), 109 + textHeight / 2);
    // Four labels for five divisions, each centred on its level, right-aligned at -15.
    const char *labels[] = {"80", "60", "40", "20"};
    for (int k = 0; k < 4; ++k) {
        const P &t = texts[size_t(k) + 1];
        EXPECT_EQ(t.text, labels[k]);
        EXPECT_EQ(t.color, kLabelColour);
        EXPECT_DOUBLE_EQ(t.a.x(), -15 - kCellW * 2 * 1100 / kPxW);
        EXPECT_NEAR(t.a.y(), 80 - 20 * k - textHeight / 2, 1e-9);
    }
    // Grid: the top line twice, then levels down by a tenth of the range, and the bottom.
    EXPECT_EQ(gridLevels(), (std::vector<double>{100, 100, 90, 80, 70, 0}));
    const auto grid = lines(kGridColour);
    ASSERT_EQ(grid.size(), 8u);
    expectSegment(grid[6], 1005, 100, 1005, 0, "right frame");
    expectSegment(grid[7], 0, 0, 0, 100, "left frame");
    EXPECT_EQ(grid[0].width, 1);
    // The set itself, then the maximum starts over for the next filling.
    ASSERT_EQ(lines(QColor(255, 0, 0)).size(), 1u);
    expectSegment(lines(QColor(255, 0, 0))[0], 0, 100, 1000, 100, "set 1");
    EXPECT_EQ(g.YAxisMax(), 0);
}

TEST_F(Drawing, NoTicksMeansNoLabelsAndTheBareGrid)
{
    g.NumPoints(2);
    g.NumSets(1);
    setValues(1, {10, 30});
    g.YAxisTicks(0);
    g.DrawMode(2);
    EXPECT_EQ(surface.texts(), QStringList{""}); // only the (empty) title
    EXPECT_EQ(gridLevels(), (std::vector<double>{30, 0}));
    EXPECT_EQ(lines(kGridColour).size(), 4u);
}

TEST_F(Drawing, ZeroRangeKeepsAScale)
{
    // First drawing: no earlier height to keep, the level sits mid-panel.
    g.NumPoints(2);
    g.NumSets(1);
    g.YAxisMax(10);
    g.YAxisMin(10);
    g.DrawMode(2);
    const double top = surface.ScaleTop();
    const double bottom = top + surface.ScaleHeight();
    EXPECT_LT(surface.ScaleHeight(), 0);
    EXPECT_NEAR((top + bottom) / 2, 10, 1e-9);

    // Later: the height of the previous drawing stays, the top is the level.
    setValues(1, {50, 100});
    g.DrawMode(2);
    ASSERT_DOUBLE_EQ(surface.ScaleHeight(), -118);
    g.YAxisMax(40);
    g.YAxisMin(40);
    g.DrawMode(2);
    EXPECT_DOUBLE_EQ(surface.ScaleHeight(), -118);
    EXPECT_DOUBLE_EQ(surface.ScaleTop(), 40);

    // All zero on a fresh panel: still a usable scale around 0.
    ChartPanel fresh;
    RecordingSurface other;
    fresh.Picture(&other);
    fresh.NumPoints(3);
    fresh.DrawMode(2);
    EXPECT_GT(other.ScaleTop(), 0);
    EXPECT_LT(other.ScaleTop() + other.ScaleHeight(), 0);
}

TEST_F(Drawing, LinesJoinPointsSetBySetWithTheirPens)
{
    g.NumPoints(3);
    g.NumSets(2);
    g.ColorLinea(1, 255);      // red
    g.ColorLinea(2, 16711680); // blue
    g.GruesoLinea(2, 1);
    setValues(1, {1, 2, 3});
    setValues(2, {3, 2, 1});
    g.ThisPoint(1); // marks point 1 (and clears its date)
    g.Vertical();
    g.ThisPoint(3); // a mark on the last point is never drawn
    g.Vertical();
    g.DrawMode(2);

    const QColor red(255, 0, 0), blue(0, 0, 255);
    std::vector<P> data;
    for (const auto &p : surface.of(P::Line))
        if (p.color == red || p.color == blue || p.color == kMarkColour)
            data.push_back(p);
    ASSERT_EQ(data.size(), 5u);
    // The month lines first, behind the sets. Point i at (i - 1) * 1000 /
    // (NumPoints - 1); the mark of point 1 at point 2's place.
    expectSegment(data[0], 500, 3, 500, 0, "mark");
    EXPECT_EQ(data[0].color, kMarkColour);
    EXPECT_EQ(data[0].width, 1);
    expectSegment(data[1], 0, 1, 500, 2, "set 1, segment 1");
    EXPECT_EQ(data[1].color, red);
    EXPECT_EQ(data[1].width, 1);
    expectSegment(data[2], 500, 2, 1000, 3, "set 1, segment 2");
    expectSegment(data[3], 0, 3, 500, 2, "set 2, segment 1");
    EXPECT_EQ(data[3].color, blue);
    EXPECT_EQ(data[3].width, 2);
    expectSegment(data[4], 500, 2, 1000, 1, "set 2, segment 2");
    // The fore colour is left at the last set's number.
    EXPECT_EQ(surface.ForeColor(), QColor(2, 0, 0));
}

TEST_F(Drawing, BarsRiseFromZeroInTheSlotBeforeTheirPoint)
{
    g.NumPoints(3);
    g.NumSets(1);
    g.graphtype(3);
    g.ColorLinea(1, 16724787); // &HFF3333
    setValues(1, {5, 7, 6});
    g.ThisPoint(1);
    g.Vertical(); // bars draw no marks
    g.DrawMode(2);

    const auto fills = surface.of(P::FilledBox);
    const auto boxes = surface.of(P::Box);
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_EQ(boxes.size(), 2u);
    expectSegment(fills[0], 0, 0, 500, 7, "bar of point 2");
    expectSegment(fills[1], 500, 0, 1000, 6, "bar of point 3");
    EXPECT_EQ(fills[0].color, QColor(51, 51, 255));
    // The outline: the colour number divided by 2.5, rounded.
    EXPECT_EQ(boxes[0].color, colorFromNumber(6689915));
    expectSegment(boxes[1], 500, 0, 1000, 6, "outline of point 3");
    EXPECT_TRUE(lines(kMarkColour).empty());
    EXPECT_EQ(g.YAxisMax(), 0);
}

TEST_F(Drawing, CandlesColourTheirBodies)
{
    g.NumPoints(3);
    g.NumSets(8);
    g.graphtype(7);
    for (int s = 1; s <= 8; ++s)
        g.ColorLinea(s, 1000 + s); // distinct colours
    g.GruesoLinea(4, 1);
    setValues(1, {9, 10, 12});  // close
    setValues(2, {9, 13, 14});  // high
    setValues(3, {9, 9, 11});   // low
    setValues(4, {9, 10, 11});  // an average over the candles
    setValues(8, {9, 11, 12});  // other end of the body: above the close, then equal
    g.ThisPoint(1);
    g.Vertical();
    g.DrawMode(2);

    const auto bodies = surface.of(P::FilledBox);
    ASSERT_EQ(bodies.size(), 2u);
    expectSegment(bodies[0], 0, 11, 500, 10, "body of point 2");
    EXPECT_EQ(bodies[0].color, QColor(128, 0, 0)); // dark red: set 8 above the close
    expectSegment(bodies[1], 500, 12, 1000, 12, "body of point 3");
    EXPECT_EQ(bodies[1].color, QColor(0, 128, 0)); // dark green when equal

    const auto wicks = lines(QColor(0, 0, 0));
    ASSERT_EQ(wicks.size(), 2u);
    expectSegment(wicks[0], 250, 13, 250, 9, "wick of point 2");
    expectSegment(wicks[1], 750, 14, 750, 11, "wick of point 3");

    // Sets 1, 2, 3 and 8 are the candle; the others are lines over it.
    for (int s : {1, 2, 3, 8})
        EXPECT_TRUE(lines(colorFromNumber(1000 + s)).empty()) << "set " << s;
    const auto average = lines(colorFromNumber(1004));
    ASSERT_EQ(average.size(), 2u);
    expectSegment(average[0], 0, 9, 500, 10, "average");
    EXPECT_EQ(average[0].width, 2);
    EXPECT_EQ(lines(colorFromNumber(1005)).size(), 2u);
    const auto marks = lines(kMarkColour);
    ASSERT_EQ(marks.size(), 1u);
    expectSegment(marks[0], 500, 14, 500, 0, "mark");
    EXPECT_EQ(g.YAxisMax(), 0);
}

TEST_F(Drawing, SinglePointDrawsOnlyTheGrid)
{
    struct Case {
        double type;
        double maxAfter;
    } cases[] = {{6, 8}, {3, 0}, {7, 0}};
    for (const auto &c : cases) {
        surface.primitives.clear();
        g.NumPoints(1);
        g.NumSets(1);
        g.graphtype(c.type);
        setValues(1, {8});
        g.DrawMode(2);
        EXPECT_TRUE(surface.of(P::FilledBox).empty()) << c.type;
        EXPECT_EQ(surface.of(P::Line).size(), lines(kGridColour).size()) << c.type;
        // Lines return before starting the maximum over; bars and candles do not.
        EXPECT_EQ(g.YAxisMax(), c.maxAfter) << c.type;
    }
}

TEST_F(Drawing, ValuesThatAreNotFiniteAreSkipped)
{
    const double inf = std::numeric_limits<double>::infinity();
    g.NumPoints(5);
    g.NumSets(1);
    g.ColorLinea(1, 255);
    setValues(1, {1, std::nan(""), inf, 2, 3});
    g.DrawMode(2);
    EXPECT_DOUBLE_EQ(surface.ScaleTop(), 3 + 0.09 * 3);
    for (const auto &p : surface.primitives) {
        EXPECT_TRUE(std::isfinite(p.a.x()) && std::isfinite(p.a.y()));
        EXPECT_TRUE(std::isfinite(p.b.x()) && std::isfinite(p.b.y()));
    }
    const auto data = lines(QColor(255, 0, 0));
    ASSERT_EQ(data.size(), 1u);
    expectSegment(data[0], 750, 2, 1000, 3, "the only finite segment");
}

TEST_F(Drawing, ThreeThousandFiveHundredPointsDraw)
{
    // A surface with a pixel column for every point draws every segment.
    RecordingSurface wide(QSize(4000, 500), QSizeF(kCellW, kCellH));
    g.Picture(&wide);
    const int n = 3500;
    g.NumPoints(n);
    g.NumSets(2);
    g.ColorLinea(1, 255);
    g.ColorLinea(2, 65280);
    std::vector<double> a, b;
    for (int p = 1; p <= n; ++p) {
        a.push_back(10 + std::sin(p / 50.0));
        b.push_back(p / 1000.0);
    }
    setValues(1, a);
    setValues(2, b);
    g.DrawMode(2);
    std::vector<P> first, second;
    for (const auto &p : wide.of(P::Line)) {
        if (p.color == QColor(255, 0, 0))
            first.push_back(p);
        if (p.color == QColor(0, 255, 0))
            second.push_back(p);
    }
    ASSERT_EQ(first.size(), size_t(n - 1));
    ASSERT_EQ(second.size(), size_t(n - 1));
    expectSegment(second.back(), 1000.0 * (n - 2) / (n - 1), b[n - 2], 1000, b[n - 1], "last segment");
}

TEST_F(Drawing, CrowdedPanelsDrawWhatTheirPixelColumnsShow)
{
    // 20,000 points on the 909 pixel columns of the plotting area.
    const int n = 20000;
    std::vector<double> close, high, low, other;
    double level = 100;
    for (int p = 1; p <= n; ++p) {
        const double before = level;
        level += 3 * std::sin(p * 0.7) + 2 * std::cos(p * 1.9);
        close.push_back(level);
        other.push_back(before);
        high.push_back(std::max(level, before) + 1 + std::sin(p * 0.3));
        low.push_back(std::min(level, before) - 1 - std::cos(p * 0.5));
    }
    struct Case {
        const char *what;
        double type;
        int sets;
        int mostBoxes;  // filled boxes drawn with the reduction, at most (a
                        // column holds 22 points of a choppy series)
    } cases[] = {
        {"lines: one run of pixels a column and set", 6, 3, 3 * 910},
        {"candles: the bodies that show", 7, 8, n * 6 / 10},
        {"bars: the bars that show", 3, 1, n / 3},
    };
    for (const auto &c : cases) {
        g.NumPoints(n);
        g.NumSets(c.sets);
        g.graphtype(c.type);
        for (int s = 1; s <= 8; ++s)
            g.ColorLinea(s, 1000 + s);
        setValues(1, close);
        if (c.sets > 1) {
            setValues(2, high);
            setValues(3, low);
            setValues(8, other);
        }
        int boxes[2] = {0, 0};
        for (bool reduced : {false, true}) {
            surface.primitives.clear();
            g.columnReduction(reduced);
            g.YAxisMax(200);
            g.YAxisMin(0);
            g.DrawMode(2);
            // The candles' bodies, or the bars (filled; with the reduction
            // only what shows of them, in their outline's colour, which
            // covers a bar narrower than a column), or the lines' runs.
            const QColor body = c.type != 3 ? QColor() : colorFromNumber(reduced ? 400 : 1001);
            int count = 0;
            for (const P &f : surface.of(P::FilledBox))
                if (c.type == 6 || f.color == body || (c.type == 7 && (f.color == paletteColor(2) || f.color == paletteColor(4))))
                    ++count;
            boxes[reduced] = count;
            // Nothing is drawn segment by segment.
            EXPECT_TRUE(lines(colorFromNumber(1001)).empty()) << c.what;
        }
        EXPECT_LE(boxes[1], c.mostBoxes) << c.what;
        if (c.type == 6)
            EXPECT_EQ(boxes[0], boxes[1]) << c.what;  // the same runs from every point
        else
            EXPECT_EQ(boxes[0], n - 1) << c.what;     // without it, every candle or bar
        EXPECT_GT(boxes[1], 0) << c.what;
    }
    g.columnReduction(true);
}

TEST_F(Drawing, EscribirReformatsWithTheMask)
{
    struct Case {
        const char *mask;
        const char *text;
        const char *printed;
    } cases[] = {
        {"##0.##", "12", "12"},          // the trailing decimal comma goes
        {"##0.##", "12,5", "12,5"},
        {"##0.##", "1.234,5", "1234,5"},
        {"#####0", "1.234,5", "1235"},
        {"", "12,50", "12,50"},          // no mask: the text as it came
        {"##0.##", ",", ""},             // the zero level of "###,###.##"
        {"", ",", ""},
        {"##0.##", "abc", "abc"},
    };
    for (const auto &c : cases) {
        surface.primitives.clear();
        g.mascara(c.mask);
        g.Escribir(c.text);
        ASSERT_EQ(surface.texts().size(), 1) << c.text;
        EXPECT_EQ(surface.texts()[0], c.printed) << c.mask << " " << c.text;
    }
    // Placement: right-aligned against -15; the next label a twelfth of the panel down.
    surface.Scale(-65, 120, 1035, 0);
    surface.setCurrentY(100);
    surface.primitives.clear();
    g.mascara("");
    g.Escribir("123");
    const P t = surface.of(P::Text).at(0);
    EXPECT_DOUBLE_EQ(t.a.x(), -15 - 3 * kCellW * 1100 / kPxW);
    EXPECT_DOUBLE_EQ(t.a.y(), 100);
    EXPECT_EQ(t.color, kLabelColour);
    EXPECT_DOUBLE_EQ(surface.CurrentY(), 100 - 120 / 12.0);
}

TEST_F(Drawing, LineaHorizontalLabelsTheRealValue)
{
    struct Case {
        bool log;
        double level;
        const char *label;
    } cases[] = {{true, 2, "100"}, {false, 12.5, "12,5"}, {false, 1234.5, "1234,5"}};
    for (const auto &c : cases) {
        Globals::state().logaritmica = c.log;
        surface.Scale(-65, 120, 1035, 0);
        surface.primitives.clear();
        g.LineaHorizontal(c.level);
        const auto grid = lines(kGridColour);
        ASSERT_EQ(grid.size(), 1u);
        expectSegment(grid[0], -5, c.level, 1005, c.level, c.label);
        const P t = surface.of(P::Text).at(0);
        EXPECT_EQ(t.text, c.label);
        // Centred on the line: half a text height above it (heights are negative here).
        EXPECT_DOUBLE_EQ(t.a.y(), c.level - surface.TextHeight("x") / 2);
    }
}

TEST_F(Drawing, PintarPaintsRowsOfColourNumbers)
{
    PictureBox control;
    control.resize(10, 2); // 30 twips high
    g.asociar(&control);
    surface.Scale(0, 0, 150, 30);
    g.Pintar();
    const auto rows = surface.of(P::Line);
    ASSERT_EQ(rows.size(), 31u);
    expectSegment(rows[7], 0, 7, 150, 7, "row 7");
    EXPECT_EQ(rows[7].color, QColor(7, 0, 0));
}

// The topmost pixel row that holds the colour, or -1.
int topRowOf(const QImage &image, const QColor &colour, int *x)
{
    for (int y = 0; y < image.height(); ++y)
        for (int col = 0; col < image.width(); ++col)
            if (QColor(image.pixel(col, y)) == colour) {
                *x = col;
                return y;
            }
    return -1;
}

TEST_F(Drawing, RenderedPeakStandsNearTheTop)
{
    PictureBox box;
    box.resize(440, 236);
    box.setBackColor(Qt::white);
    ChartPanel price;
    price.Picture(&box);
    price.ColorCuadricula(kGrid);
    price.ColorLinea(1, 16719920); // &HFF2030
    price.NumPoints(50);
    price.NumSets(1);
    for (int p = 1; p <= 50; ++p) {
        price.ThisPoint(p);
        price.ThisSet(1);
        price.Graphdata(p == 30 ? 100 : 50 + p % 7);
    }
    price.YAxisTicks(5);
    price.DrawMode(2);

    int x = -1;
    const int y = topRowOf(box.image(), QColor(48, 32, 255), &x);
    // Value 100 of the range 0 to 100 lies 9 % of the range below the top:
    // 9 / 118 of 236 pixels = 18; point 30 at (29 * 1000 / 49 + m) / (m + 1035)
    // of 440, m the margin left of the plotting area (65 where the labels fit).
    EXPECT_NEAR(y, 18, 2);
    const double m = price.leftMargin();
    EXPECT_GE(m, 65);
    EXPECT_NEAR(x, (29 * 1000.0 / 49 + m) * 440 / (m + 1035), 3);
}

} // namespace
