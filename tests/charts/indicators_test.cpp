// The technical indicators, point by point on short series with values
// worked out by hand, read back from the indicator panel's sets.
#include "charts/Indicators.h"
#include "charts/ChartPanel.h"
#include "charts/ChartPanels.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

namespace {

class IndicatorsTest : public ::testing::Test {
protected:
    void SetUp() override { Globals::state().logaritmica = false; }
    void TearDown() override { Globals::state().logaritmica = false; }

    ::Indicators ind;
    ChartPanel panel;
};

TEST_F(IndicatorsTest, MacdLineAndSignal)
{
    const double fast[] = {10, 11, 13};
    const double slow[] = {10, 10.5, 11};
    // line 0, 0.5, 2; the signal (period 7, factor 1/4) is reseeded while it is exactly 0.
    const double line[] = {0, 0.5, 2};
    const double signal[] = {0, 0.5, 0.5 + 1.5 / 4};
    for (int i = 1; i <= 3; ++i) {
        ind.grafica_macd(panel, fast[i - 1], slow[i - 1], i);
        EXPECT_DOUBLE_EQ(panel.storedValue(1, i), line[i - 1]) << i;
        EXPECT_DOUBLE_EQ(panel.storedValue(2, i), signal[i - 1]) << i;
    }
    EXPECT_EQ(panel.NumSets(), 2);

    // A new drawing starts a new signal: at point 1 it equals the line.
    ind.grafica_macd(panel, 5, 2, 1);
    EXPECT_DOUBLE_EQ(panel.storedValue(2, 1), 3);
    ind.grafica_macd(panel, 6, 2, 2);
    EXPECT_DOUBLE_EQ(panel.storedValue(2, 2), 3 + (4 - 3) / 4.0);
}

TEST_F(IndicatorsTest, RsiOnTheDailyChange)
{
    // Gains and losses are 14-point exponential averages (factor 2/15); a loss
    // of exactly 0 counts as 1.
    const double gain[] = {2, 26.0 / 15, 368.0 / 225, 4784.0 / 3375};
    const double loss[] = {1, 1, 13.0 / 15, 169.0 / 225};
    const double dif[] = {2, -1, 1, 0};
    for (int i = 1; i <= 4; ++i) {
        ind.grafica_rsi(panel, dif[i - 1], i);
        const double expected = 100 - 100 / (1 + gain[i - 1] / loss[i - 1]);
        EXPECT_NEAR(panel.storedValue(1, i), expected, 1e-9) << i;
        EXPECT_EQ(panel.storedValue(2, i), 30);
        EXPECT_EQ(panel.storedValue(3, i), 70);
    }
    EXPECT_NEAR(panel.storedValue(1, 1), 100 - 100 / 3.0, 1e-12);
    EXPECT_EQ(panel.NumSets(), 3);
    EXPECT_EQ(panel.YAxisMin(), 0);
    EXPECT_EQ(panel.YAxisMax(), 70);

    // With no change at point 1 the RSI is 0.
    ind.grafica_rsi(panel, 0, 1);
    EXPECT_EQ(panel.storedValue(1, 1), 0);
}

TEST_F(IndicatorsTest, MomentumOverFourteenPoints)
{
    ::Indicators::MomentumHistory history{};
    double n = 0;
    auto close = [](int i) { return 10.0 + i * i; };
    for (int i = 1; i <= 20; ++i) {
        ind.grafica_momentum(panel, close(i), n, i, history);
        if (n < 14)
            n += 1;
    }
    EXPECT_EQ(panel.storedValue(1, 1), 0);
    EXPECT_EQ(panel.storedValue(1, 2), close(2) - close(1));
    EXPECT_EQ(panel.storedValue(1, 15), close(15) - close(1));
    EXPECT_EQ(panel.storedValue(1, 16), close(16) - close(2));
    EXPECT_EQ(panel.storedValue(1, 20), close(20) - close(6));
    EXPECT_EQ(panel.NumSets(), 1);

    // A count outside the history is refused.
    EXPECT_THROW(ind.grafica_momentum(panel, 1, 41, 21, history), std::out_of_range);
    EXPECT_THROW(ind.grafica_momentum(panel, 1, -1, 21, history), std::out_of_range);
}

TEST_F(IndicatorsTest, StochasticOverThreePointRings)
{
    struct Point {
        double close, high, low, k, d;
    } points[] = {
        {10, 12, 8, 50, 50},                    // rings: (2, 4)
        {11, 12, 9, 200.0 / 3, 400.0 / 7},      // (2, 3)
        {12, 12, 12, 0, 400.0 / 7},             // high equal to low: %K 0; (0, 0)
        {9, 13, 8, 20, 37.5},                   // replaces the first slot: (1, 5)
    };
    for (int i = 1; i <= 4; ++i) {
        const Point &p = points[i - 1];
        ind.grafica_stocastico(panel, p.close, p.high, p.low, i);
        EXPECT_NEAR(panel.storedValue(1, i), p.k, 1e-9) << i;
        EXPECT_EQ(panel.storedValue(2, i), 20);
        EXPECT_EQ(panel.storedValue(3, i), 80);
        EXPECT_NEAR(panel.storedValue(4, i), p.d, 1e-9) << i;
    }
    EXPECT_EQ(panel.NumSets(), 4);

    // The next drawing's first %D uses only its own point.
    ind.grafica_stocastico(panel, 5, 10, 0, 1);
    EXPECT_DOUBLE_EQ(panel.storedValue(4, 1), 50);
    // Both spreads 0 everywhere: %D stays 0.
    ind.grafica_stocastico(panel, 5, 5, 5, 1);
    EXPECT_EQ(panel.storedValue(4, 1), 0);
    EXPECT_EQ(panel.storedValue(1, 1), 0);
}

TEST_F(IndicatorsTest, TheIndicatorPanelStaysLinearOnTheLogarithmicScale)
{
    // The main window's indicator panel keeps every indicator value and
    // reference line as it is while the price panel stores logarithms.
    ChartPanels panels;
    setUpChartPanels(panels, nullptr, nullptr, nullptr);
    ChartPanel &indicator = panels.GraficaIndicador;
    Globals::state().logaritmica = true;

    // A MACD that turns from -0,059 to +0,035.
    ind.grafica_macd(indicator, 10, 10.059, 1);
    ind.grafica_macd(indicator, 10.035, 10, 2);
    EXPECT_NEAR(indicator.storedValue(1, 1), -0.059, 1e-12);
    EXPECT_NEAR(indicator.storedValue(1, 2), 0.035, 1e-12);
    EXPECT_NEAR(indicator.YAxisMin(), -0.059, 1e-12);

    ind.grafica_stocastico(indicator, 10, 12, 8, 1);
    EXPECT_DOUBLE_EQ(indicator.storedValue(1, 1), 50);
    EXPECT_EQ(indicator.storedValue(2, 1), 20);
    EXPECT_EQ(indicator.storedValue(3, 1), 80);
    EXPECT_EQ(indicator.YAxisMax(), 80);
    indicator.YAxisMax(80);
    EXPECT_EQ(indicator.YAxisMax(), 80) << "its range limits too";

    // The price panel, and a panel of its own, follow the scale.
    for (ChartPanel *g : {&panels.GraficaPrecios, &panel}) {
        g->ThisPoint(1);
        g->ThisSet(1);
        g->Graphdata(100);
        EXPECT_DOUBLE_EQ(g->storedValue(1, 1), 2);
    }
}

} // namespace
