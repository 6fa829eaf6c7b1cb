// The price scale of the chart: axis divisions, the grid step ladder and the
// grid's levels.
#include "charts/ChartScale.h"
#include "charts/LogScale.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Ranges that are not finite give no axis divisions and no grid levels, as the cases below expect.
const double kInf = std::numeric_limits<double>::infinity();
const double kScaleNaN = std::numeric_limits<double>::quiet_NaN();

// Each range maps to one step on a descending ladder whose thresholds are inclusive: 100.5 still
// takes 20 while 100 takes 10, and 61 takes 10 while 60 takes 5. From 0.005 down, and for 0,
// negative and NaN ranges, 0.01 is expected. Past 1000 the step grows instead: 1000 keeps 20, 1001
// takes 25 and 2500 takes 50.
TEST(ChartScale, GridStepLadder)
{
    struct Case {
        double range;
        double step;
    } cases[] = {
        {150, 20},    {100.5, 20},   {100, 10},  {61, 10},    {60, 5},     {31, 5},     {30, 4},
        {21, 4},      {20, 2.5},     {16, 2.5},  {15, 2},     {11, 2},     {10, 1},     {6, 1},
        {5, 0.5},     {2.6, 0.5},    {2.5, 0.25}, {1.6, 0.25}, {1.5, 0.2},  {1.1, 0.2},  {1, 0.1},
        {0.6, 0.1},   {0.5, 0.05},   {0.26, 0.05}, {0.25, 0.04}, {0.19, 0.04}, {0.18, 0.0025},
        {0.01, 0.0025}, {0.005, 0.01}, {0, 0.01},  {-3, 0.01},  {kScaleNaN, 0.01},
        // Beyond 50 lines of 20 the step widens.
        {1000, 20},   {1001, 25},    {2500, 50}, {5e6, 2e5},
    };
    // The streamed range names the failing row, since one loop checks every case.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(gridStep(c.range), c.step) << "range " << c.range;
}

// The count does not grow with the range: 1999 gives 19 but 2000 gives 10. Anything below 100,
// including 0, negatives, infinity and NaN, gives 0.
TEST(ChartScale, AxisDivisions)
{
    struct Case {
        double range;
        double ticks;
    } cases[] = {{150, 1}, {2500, 12}, {99.9, 0}, {0, 0}, {1999, 19}, {2000, 10}, {-5, 0}, {kInf, 0}, {kScaleNaN, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(priceAxisTicks(c.range), c.ticks) << "range " << c.range;
    // A vast range still ends, below 20 divisions.
    const double vast = priceAxisTicks(1e300);
    EXPECT_GE(vast, 10);
    EXPECT_LT(vast, 20);
}

// Levels start strictly above the lowest and stop below the highest, using the step for the range.
// For 10 to 13 the range is 3 and the step 0.5, so 13 itself is left out. For the flat range 7 to
// 7 the step is 0.01, so only 7.01 is drawn. For -3.7 to 1 the first level is -3, not -3.5, and
// the last is 0.5.
TEST(ChartScale, GridLevels)
{
    struct Case {
        const char *name;
        double lowest, highest;
        std::vector<double> levels;
    } cases[] = {
        {"halves between 10 and 13", 10, 13, {10.5, 11, 11.5, 12, 12.5}},
        {"flat range: one line just above", 7, 7, {7.01}},
        {"first line even when above the highest", 10, 10.005, {10.01}},
        {"negative lowest truncates toward zero", -3.7, 1, {-3, -2.5, -2, -1.5, -1, -0.5, 0, 0.5}},
        {"not finite: no grid", 0, kInf, {}},
        {"NaN: no grid", kScaleNaN, 5, {}},
    };
    for (const Case &c : cases) {
        const std::vector<double> got = gridLevels(c.lowest, c.highest);
        // This check is an ASSERT so the loop below never indexes past either vector.
        ASSERT_EQ(got.size(), c.levels.size()) << c.name;
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.levels[k], 1e-9) << c.name << " line " << k;
    }
}

// However wide the range is, the grid is never empty and has at most kMaxGridLines + 1 levels,
// also when the range straddles zero.
TEST(ChartScale, HugeRangesDrawABoundedGrid)
{
    for (double highest : {1001.0, 3.7e6, 1e15, 1e300}) {
        const std::vector<double> levels = gridLevels(0, highest);
        EXPECT_FALSE(levels.empty()) << highest;
        EXPECT_LE(int(levels.size()), kMaxGridLines + 1) << highest;
    }
    EXPECT_LE(int(gridLevels(-5e6, 5e6).size()), kMaxGridLines + 1);
}

} // namespace

// The conversion is a base-10 logarithm only when the flag is true (100 gives 2). Zero and
// negative values pass through unchanged, and FromLogScale undoes ToLogScale.
TEST(LogScale, AppliesOnlyWhenLogarithmic)
{
    EXPECT_DOUBLE_EQ(ToLogScale(100, false), 100);
    EXPECT_DOUBLE_EQ(FromLogScale(2, false), 2);
    EXPECT_DOUBLE_EQ(ToLogScale(100, true), 2);
    EXPECT_DOUBLE_EQ(ToLogScale(0, true), 0);
    EXPECT_DOUBLE_EQ(ToLogScale(-5, true), -5);
    EXPECT_NEAR(FromLogScale(2, true), 100, 1e-9);
    EXPECT_NEAR(FromLogScale(ToLogScale(12.34, true), true), 12.34, 1e-12);
}
