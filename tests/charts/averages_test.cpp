// Moving averages and rolling extremes, fed value by value as the chart does.
#include "charts/MovingAverage.h"
#include "charts/RollingExtremes.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using Step = std::function<double(double value)>;

// One named run of inputs, with the value expected after each input; the two lists must be the
// same length.
struct Feed {
    const char *name;
    std::vector<double> values;
    std::vector<double> expected;
};

// Calls `step` once per value, in order, so any state the step holds carries over from one value
// to the next. Each result is compared within 1e-12, and a failure is labelled with its 1-based
// position.
void expectFeed(const Feed &f, const Step &step)
{
    // Stops the feed before `expected` would be read past its end when the lengths differ.
    ASSERT_EQ(f.values.size(), f.expected.size()) << f.name;
    for (size_t k = 0; k < f.values.size(); ++k)
        EXPECT_NEAR(step(f.values[k]), f.expected[k], 1e-12) << f.name << " value " << k + 1;
}

// Used as a period, to check that a period that is not a number behaves as 1.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// After seeding, each step moves by 2/(period+1) of the gap. For example, 10 then 20 at period 7
// gives 10 + 10·2/8 = 12.5, and 4 then -4 at period 3 lands exactly on 0, so the next value 9
// seeds afresh.
TEST(MovingAverage, ExponentialSeedsOnExactZero)
{
    struct Case {
        Feed feed;
        double period;
    } cases[] = {
        {{"seed then step", {10, 20}, {10, 12.5}}, 7},
        {{"leading zeros wait for a value", {0, 0, 5, 7}, {0, 0, 5, 6}}, 3},
        {{"landing on zero reseeds", {4, -4, 9}, {4, 0, 9}}, 3},
        {{"period 0 counts as 1", {10, 20, 30}, {10, 20, 30}}, 0},
        {{"period -1 counts as 1", {10, 20}, {10, 20}}, -1},
        {{"period not a number counts as 1", {10, 20}, {10, 20}}, kNaN},
        {{"fractional period as typed", {10, 20}, {10, 10 + 10 * 2 / 13.5}}, 12.5},
    };
    // A fresh average per case, so no seed or window leaks between cases.
    for (const auto &c : cases) {
        MovingAverage m;
        expectFeed(c.feed, [&](double v) { return m.next(v, c.period, AverageRule::Exponential); });
    }
}

// For example, 4, 0, 8 at period 3 gives 4, then still 4 because the zero is not counted, then
// (4+8)/2 = 6.
TEST(MovingAverage, SimpleAveragesNonZeroValuesOfTheWindow)
{
    // The window is capped at 200 slots despite the period of 500. Up to value 200 the mean of
    // 1..k is (k+1)/2; at k = 250 the window holds 51..250, giving (51+250)/2 = 150.5.
    std::vector<double> upTo250;
    for (int k = 1; k <= 250; ++k)
        upTo250.push_back(k);
    std::vector<double> last(250, 0);
    for (int k = 1; k <= 250; ++k)
        last[k - 1] = k <= 200 ? (k + 1) / 2.0 : (k - 199 + k) / 2.0;
    struct Case {
        Feed feed;
        double period;
    } cases[] = {
        {{"window grows to the period", {1, 2, 3, 4}, {1, 1.5, 2, 3}}, 3},
        {{"zero neither summed nor counted", {4, 0, 8}, {4, 4, 6}}, 3},
        {{"window of zeros gives 0", {0, 0}, {0, 0}}, 2},
        {{"period 0 counts as 1", {5, 7}, {5, 7}}, 0},
        {{"period above the ring stays in 200 slots", upTo250, last}, 500},
    };
    for (const auto &c : cases) {
        MovingAverage m;
        expectFeed(c.feed, [&](double v) { return m.next(v, c.period, AverageRule::Simple); });
    }
}

// Weights 1..n run from oldest to newest. At period 3 the fourth value gives (2·1 + 3·2 + 4·3)/6 =
// 20/6; at period 2 the value 8 gives (4·1 + 8·2)/3 = 20/3.
TEST(MovingAverage, WeightedGivesTheNewestValueTheLargestWeight)
{
    struct Case {
        Feed feed;
        double period;
    } cases[] = {
        {{"period 3", {1, 2, 3, 4}, {1, 5.0 / 3, 14.0 / 6, 20.0 / 6}}, 3},
        {{"period 0 counts as 1", {5, 7}, {5, 7}}, 0},
        {{"period 2 wraps the ring", {2, 4, 8, 16}, {2, 10.0 / 3, 20.0 / 3, 40.0 / 3}}, 2},
    };
    for (const auto &c : cases) {
        MovingAverage m;
        expectFeed(c.feed, [&](double v) { return m.next(v, c.period, AverageRule::Weighted); });
    }
}

TEST(MovingAverage, SumAndUnknownType)
{
    // 1+2+3 = 6.
    EXPECT_EQ(MovingAverage::sumOfWeights(3), 6);
    EXPECT_EQ(MovingAverage::sumOfWeights(1), 1);
    MovingAverage m;
    // Rule values outside the known ones return 0 and leave the state untouched.
    EXPECT_EQ(m.next(99, 3, AverageRule{4}), 0);
    EXPECT_EQ(m.next(99, 3, AverageRule{0}), 0);
    // The unknown type changed nothing: the exponential rule is still unseeded.
    EXPECT_EQ(m.next(10, 7, AverageRule::Exponential), 10);
}

// The maximum is floored at 0, and the minimum waits for a full window. At period 5 the seventh
// Maxi value sees 2,1,1,1,1, giving 2; the fifth Min value sees 3,7,2,4,5, giving 2.
TEST(RollingExtremes, ExactExtremesOfTheLastValues)
{
    // A rising series has its newest value as its maximum, so the expected maxima equal the
    // inputs.
    std::vector<double> upTo250, maxima;
    for (int k = 1; k <= 250; ++k) {
        upTo250.push_back(k);
        maxima.push_back(k);
    }
    struct Case {
        Feed feed;
        double period;
        bool maximum;
    } cases[] = {
        {{"Maxi", {3, 7, 2, 1, 1, 1, 1}, {3, 7, 7, 7, 7, 7, 2}}, 5, true},
        {{"Maxi never below 0", {-3, -1}, {0, 0}}, 5, true},
        {{"Maxi period 0 counts as 1", {3, 7, 2}, {3, 7, 2}}, 0, true},
        {{"Maxi period above the ring", upTo250, maxima}, 1000, true},
        {{"Min gives 0 until its ring is full", {3, 7, 2, 4, 5, 6, 8, 9}, {0, 0, 0, 0, 2, 2, 2, 4}}, 5, false},
        {{"Min period 1", {3, 7, 2}, {3, 7, 2}}, 1, false},
        {{"Min period -2 counts as 1", {3, 7}, {3, 7}}, -2, false},
    };
    for (const auto &c : cases) {
        RollingExtremes m;
        expectFeed(c.feed, [&](double v) { return c.maximum ? m.Maxi(v, c.period) : m.Min(v, c.period); });
    }
}

TEST(RollingExtremes, MaxiAndMinKeepSeparateRings)
{
    // Interleaved calls on one object: the last five highs 12,11,13,12,14 give 14, and the last
    // five lows 9,7,10,9,11 give 7, so neither ring disturbs the other.
    RollingExtremes m;
    const double highs[] = {10, 12, 11, 13, 12, 14};
    const double lows[] = {8, 9, 7, 10, 9, 11};
    double hi = 0, lo = 0;
    for (int k = 0; k < 6; ++k) {
        hi = m.Maxi(highs[k], 5);
        lo = m.Min(lows[k], 5);
    }
    EXPECT_EQ(hi, 14);
    EXPECT_EQ(lo, 7);
}

TEST(RollingExtremes, ApproximateExtremesFollowTheirReserve)
{
    struct Case {
        Feed feed;
        double period;
        bool maximum;
    } cases[] = {
        // The reserve is not renewed after it takes over, so a fall is followed late.
        {{"Max", {5, 3, 4, 2, 1, 0, 6}, {5, 5, 5, 4, 4, 4, 6}}, 3, true},
        {{"Max ties count as new maximum", {5, 4, 5, 4, 4}, {5, 5, 5, 5, 4}}, 2, true},
        {{"Mini", {5, 7, 6, 8, 9, 10}, {5, 5, 6, 6, 6, 6}}, 3, false},
        {{"Mini falls at once", {5, 3, 1}, {5, 3, 1}}, 3, false},
        {{"Mini period 0 counts as 1", {5, 7, 9}, {5, 7, 7}}, 0, false},
    };
    for (const auto &c : cases) {
        RollingExtremes m;
        expectFeed(c.feed, [&](double v) { return c.maximum ? m.Max(v, c.period) : m.Mini(v, c.period); });
    }
}

} // namespace
