// The chart panel's model: storing values and the range, dates and marks,
// the coordinate conversions, split neutralisation, index checks, capacity
// and the binding to a control.
#include "charts/ChartPanel.h"
#include "core/Globals.h"
#include "platform/PictureBox.h"
#include "platform/RecordingSurface.h"
#include "support/QStringPrinter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class Panel : public ::testing::Test {
protected:
    void SetUp() override { Globals::state().logaritmica = false; }
    void TearDown() override { Globals::state().logaritmica = false; }

    // Writes `values` of one set as points 1, 2, ... with consecutive dates.
    static void fill(ChartPanel &g, int set, const std::vector<double> &values, QDate first = QDate(2006, 1, 2))
    {
        for (size_t k = 0; k < values.size(); ++k) {
            g.ThisPoint(double(k + 1));
            g.ThisSet(set);
            g.Fecha(first.addDays(qint64(k)));
            g.Graphdata(values[k]);
        }
    }
};

TEST_F(Panel, GraphdataStoresInTheScaleOfTheMoment)
{
    struct Case {
        bool log;
        double value;
        double stored;
    } cases[] = {
        {false, 100, 100}, {true, 100, 2}, {true, -5, -5}, {true, 0, 0}, {true, 0.01, -2}, {false, -5, -5},
    };
    for (const auto &c : cases) {
        Globals::state().logaritmica = c.log;
        ChartPanel g;
        g.ThisPoint(3);
        g.ThisSet(2);
        g.Graphdata(c.value);
        EXPECT_DOUBLE_EQ(g.storedValue(2, 3), c.stored) << c.value << (c.log ? " log" : "");
    }
    // The range limits are converted the same way.
    Globals::state().logaritmica = true;
    ChartPanel g;
    g.YAxisMax(1000);
    g.YAxisMin(10);
    EXPECT_DOUBLE_EQ(g.YAxisMax(), 3);
    EXPECT_DOUBLE_EQ(g.YAxisMin(), 1);
}

TEST_F(Panel, AutomaticRangeStartsFromZeroAtPointOne)
{
    ChartPanel g;
    g.ThisSet(1);
    for (int p = 1; p <= 3; ++p) {
        g.ThisPoint(p);
        g.Graphdata(std::vector<double>{5, 7, 6}[p - 1]);
    }
    EXPECT_EQ(g.YAxisMin(), 0);
    EXPECT_EQ(g.YAxisMax(), 7);

    // Negative values widen the bottom; writing point 1 again puts it back to 0.
    g.ThisPoint(2);
    g.Graphdata(-4);
    EXPECT_EQ(g.YAxisMin(), -4);
    g.ThisPoint(1);
    g.Graphdata(3);
    EXPECT_EQ(g.YAxisMin(), 0);
    EXPECT_EQ(g.YAxisMax(), 7);

    // Values that are not finite are kept but leave the range alone.
    g.ThisPoint(4);
    g.Graphdata(std::numeric_limits<double>::infinity());
    g.Graphdata(-std::numeric_limits<double>::infinity());
    g.Graphdata(std::nan(""));
    EXPECT_EQ(g.YAxisMax(), 7);
    EXPECT_EQ(g.YAxisMin(), 0);
}

TEST_F(Panel, ThisPointClearsDateAndMark)
{
    ChartPanel g;
    g.ThisPoint(5);
    g.Fecha(QDate(2006, 3, 1));
    g.Vertical();
    ASSERT_TRUE(g.hasVertical(5));
    g.ThisPoint(5);
    EXPECT_FALSE(g.pointDate(5).isValid());
    EXPECT_FALSE(g.hasVertical(5));
}

// Filling many points at once leaves the panel as filling them point by
// point does: values (in the scale of the moment), dates, marks, the range
// whose low end point 1 restarts from 0 at every set, and where ThisPoint and
// ThisSet end. Values that are not finite or not positive on a logarithmic
// scale are kept and never stretch the range.
TEST_F(Panel, FillingAtOnceEqualsFillingPointByPoint)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<int> sets = {1, 4, 7};
    const std::vector<std::vector<double>> cases[] = {
        {{-5, 2, 3}, {7, -1, 4}, {-2, 8, 9}},
        {{-5, 2, 3}, {7, -9, 4}, {3, 8, inf}},
        {{50, 20, 0}, {-3, 1, 6}, {0.5, 12, -8}},
    };
    for (bool logarithmic : {false, true}) {
        for (const auto &values : cases) {
            Globals::state().logaritmica = logarithmic;
            const std::vector<QDate> dates = {QDate(2006, 1, 31), QDate(2006, 2, 1), QDate()};
            const std::vector<char> marks = {0, 1, 0};
            ChartPanel one, all;
            for (ChartPanel *g : {&one, &all}) {
                g->YAxisMax(1);
                g->ThisPoint(4);
                g->Vertical();
                g->Fecha(QDate(2000, 1, 1));
            }
            // Point 4 keeps its own state: only points 1 to 3 are filled.
            for (int p = 1; p <= 3; ++p) {
                one.ThisPoint(p);
                if (marks[size_t(p - 1)])
                    one.Vertical();
                for (size_t j = 0; j < sets.size(); ++j) {
                    one.ThisSet(sets[j]);
                    if (j == 0)
                        one.Fecha(dates[size_t(p - 1)]);
                    one.Graphdata(values[j][size_t(p - 1)]);
                }
            }
            all.fillPoints(3, dates, marks, sets, values);
            SCOPED_TRACE(logarithmic ? "logarithmic" : "linear");
            EXPECT_EQ(all.YAxisMax(), one.YAxisMax());
            EXPECT_EQ(all.YAxisMin(), one.YAxisMin());
            EXPECT_EQ(all.ThisPoint(), one.ThisPoint());
            EXPECT_EQ(all.ThisSet(), one.ThisSet());
            for (int p = 1; p <= 4; ++p) {
                EXPECT_EQ(all.pointDate(p), one.pointDate(p)) << p;
                EXPECT_EQ(all.hasVertical(p), one.hasVertical(p)) << p;
                for (int set = 1; set <= ChartPanel::kSets; ++set) {
                    const double a = all.storedValue(set, p), b = one.storedValue(set, p);
                    EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << set << " " << p;
                }
            }
        }
    }
    ChartPanel g;
    const std::vector<std::vector<double>> shortSet = {{1, 2}};
    EXPECT_THROW(g.fillPoints(3, {}, {}, std::vector<int>{1}, shortSet), ChartPanel::OutOfRange);
    EXPECT_THROW(g.fillPoints(2, {}, {}, std::vector<int>{11}, shortSet), ChartPanel::OutOfRange);
}

TEST_F(Panel, CoordinatesKeepTheirOwnMapping)
{
    ChartPanel g;
    g.NumPoints(200);
    std::vector<double> closes;
    for (int p = 1; p <= 200; ++p)
        closes.push_back(p / 10.0);
    fill(g, 1, closes, QDate(2006, 1, 1));
    const QDate day50 = QDate(2006, 1, 1).addDays(49);

    EXPECT_DOUBLE_EQ(g.QueNum(day50), 250);
    EXPECT_DOUBLE_EQ(g.QueNum(QDate(2000, 1, 1)), 5);   // before the first point: point 1
    EXPECT_DOUBLE_EQ(g.QueNum(QDate(2007, 1, 1)), 0);   // after the last: none
    EXPECT_DOUBLE_EQ(g.QuePrecio(250), 5.0);            // point 50
    EXPECT_EQ(g.Quefecha(250), day50);
    EXPECT_FALSE(g.Quefecha(0).isValid());
    EXPECT_EQ(g.QuePrecio(-1), 0);
    EXPECT_EQ(g.QuePrecio(1), 0);                       // 0.2 of a point rounds to none
    // Halves go to the even point.
    g.NumPoints(4);
    EXPECT_DOUBLE_EQ(g.QuePrecio(625), 0.2);            // 2.5 -> point 2
    EXPECT_DOUBLE_EQ(g.QuePrecio(875), 0.4);            // 3.5 -> point 4
    // Beyond NumPoints the cells keep what an earlier filling left.
    EXPECT_DOUBLE_EQ(g.QuePrecio(1250), 0.5);           // point 5
    EXPECT_DOUBLE_EQ(g.QueNum(QDate(2006, 1, 3)), 750); // point 3 of 4
}

TEST_F(Panel, SplitDividesValuesAndOptionallyTheRange)
{
    struct Case {
        const char *name;
        double split;
        bool adjustRange;
        bool log;
        double firstValue, lastValue, max;
    } cases[] = {
        {"split 0 changes nothing", 0, true, false, 40, 80, 80},
        {"halves values and range", 2, true, false, 20, 40, 40},
        {"halves values only", 2, false, false, 20, 40, 80},
        // Logarithms are shifted by the divisor's logarithm, which divides the prices.
        {"log scale", 2, true, true, std::log10(20.0), std::log10(40.0), std::log10(40.0)},
    };
    for (const auto &c : cases) {
        Globals::state().logaritmica = c.log;
        ChartPanel g;
        RecordingSurface surface;
        g.Picture(&surface);
        g.NumPoints(2);
        g.NumSets(3);
        fill(g, 1, {40, 80});
        g.Split(c.split);
        g.Anular_split(c.adjustRange);
        EXPECT_NEAR(g.storedValue(1, 1), c.firstValue, 1e-12) << c.name;
        EXPECT_NEAR(g.storedValue(1, 2), c.lastValue, 1e-12) << c.name;
        EXPECT_NEAR(g.YAxisMax(), c.max, 1e-12) << c.name;
        // The fore colour is left at the number of sets, the colour of the next title.
        EXPECT_EQ(surface.ForeColor(), QColor(3, 0, 0)) << c.name;
    }
}

TEST_F(Panel, IndexesAreChecked)
{
    ChartPanel g;
    EXPECT_THROW(g.Graphdata(1), ChartPanel::OutOfRange); // a fresh panel has no point selected
    g.ThisPoint(1);
    for (double set : {0.0, 11.0, 10.6, -1.0, std::nan("")}) {
        g.ThisSet(set);
        EXPECT_THROW(g.Graphdata(1), ChartPanel::OutOfRange) << set;
        EXPECT_THROW(g.ColorLinea(set, 255), ChartPanel::OutOfRange) << set;
        EXPECT_THROW(g.GruesoLinea(set, 1), ChartPanel::OutOfRange) << set;
    }
    g.ThisSet(10.4); // rounds to set 10
    EXPECT_NO_THROW(g.Graphdata(1));
    for (double point : {0.0, 0.5, -3.0, double(ChartPanel::kMaxPoints) + 1, std::nan("")})
        EXPECT_THROW(g.ThisPoint(point), ChartPanel::OutOfRange) << point;
    EXPECT_THROW(g.NumPoints(std::numeric_limits<double>::infinity()), ChartPanel::OutOfRange);
    EXPECT_THROW(g.NumPoints(ChartPanel::kMaxPoints + 1.0), ChartPanel::OutOfRange);
    EXPECT_THROW(g.storedValue(1, ChartPanel::kMaxPoints), ChartPanel::OutOfRange); // never asked for
}

TEST_F(Panel, HoldsAsManyPointsAsTheSeries)
{
    ChartPanel g;
    const int n = 3500;
    g.NumPoints(n);
    g.NumSets(1);
    std::vector<double> values;
    for (int p = 1; p <= n; ++p)
        values.push_back(p);
    fill(g, 1, values, QDate(1995, 1, 1));
    EXPECT_EQ(g.storedValue(1, n), n);
    EXPECT_EQ(g.YAxisMax(), n);
    EXPECT_DOUBLE_EQ(g.QueNum(QDate(1995, 1, 1).addDays(n - 1)), 1000);
    EXPECT_DOUBLE_EQ(g.QuePrecio(1000), n);
    // Writing past NumPoints also grows the panel.
    g.ThisPoint(5000);
    g.ThisSet(1);
    g.Graphdata(1);
    EXPECT_EQ(g.storedValue(1, 5000), 1);
}

TEST_F(Panel, ControlPlacementInTwips)
{
    QWidget window;
    auto *box = new PictureBox(&window);
    box->setGeometry(10, 20, 100, 50);
    ChartPanel g;
    g.Picture(box);
    EXPECT_EQ(g.surface(), static_cast<DrawSurface *>(box));
    EXPECT_EQ(g.Left(), 150);
    EXPECT_EQ(g.Top(), 300);
    EXPECT_EQ(g.Width(), 1500);
    EXPECT_EQ(g.Height(), 750);
    g.Left(300);
    g.Width(3000);
    EXPECT_EQ(box->geometry(), QRect(20, 20, 200, 50));
    // Visible reads the control's own setting, even before its window shows.
    EXPECT_TRUE(g.Visible());
    g.Visible(false);
    EXPECT_FALSE(g.Visible());

    // asociar binds only the control and restarts the selection and maximum.
    PictureBox other;
    g.ThisSet(4);
    g.ThisPoint(9);
    g.YAxisMax(50);
    g.asociar(&other);
    EXPECT_EQ(g.control(), static_cast<DrawSurface *>(&other));
    EXPECT_EQ(g.surface(), static_cast<DrawSurface *>(box));
    EXPECT_EQ(g.ThisSet(), 1);
    EXPECT_EQ(g.ThisPoint(), 1);
    EXPECT_EQ(g.YAxisMax(), 0);

    // A picture box that goes away unbinds itself; drawing then only resets the maximum.
    g.Picture(box);
    delete box;
    EXPECT_EQ(g.surface(), nullptr);
    EXPECT_FALSE(g.Visible());
    g.graphtype(3);
    g.YAxisMax(10);
    g.DrawMode(2);
    EXPECT_EQ(g.YAxisMax(), 0);
    g.LineaHorizontal(5);
    g.Escribir("1");

    // So does a surface with no control behind it.
    {
        RecordingSurface gone;
        g.Picture(&gone);
        EXPECT_EQ(g.surface(), static_cast<DrawSurface *>(&gone));
    }
    EXPECT_EQ(g.surface(), nullptr);
    g.Escribir("1");
}

} // namespace
