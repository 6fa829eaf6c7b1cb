// Reducing a line to what pixel columns show: the points kept per column,
// the spans they cover (the same as every point's), and the cover of
// drawings made later.
#include "charts/PixelColumns.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

TEST(PixelColumns, KeepsFirstLowestHighestAndLastOfEachColumnInOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *what;
        std::vector<double> x, y;
        std::vector<int> kept;
    } cases[] = {
        {"one point a column keeps all", {0.5, 1.5, 2.5}, {3, 1, 2}, {0, 1, 2}},
        {"high before low", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {5, 9, 7, 1, 4, 6}, {0, 1, 3, 5}},
        {"low before high", {0.1, 0.2, 0.3, 0.4, 0.5}, {5, 1, 7, 9, 6}, {0, 1, 3, 4}},
        {"extremes at the ends", {0.1, 0.2, 0.3, 0.4}, {1, 5, 6, 9}, {0, 3}},
        {"ties keep the first", {0.1, 0.2, 0.3, 0.4}, {4, 2, 2, 4}, {0, 1, 3}},
        {"two columns", {0.1, 0.5, 0.9, 1.0, 1.3, 1.6, 1.9}, {5, 8, 2, 3, 3, 0, 1}, {0, 1, 2, 3, 5, 6}},
        {"a point that is not a number breaks the run",
         {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}, {5, 6, 7, nan, 1, 2, 3}, {0, 2, 3, 4, 6}},
        {"nothing", {}, {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(columnExtremes(c.x, c.y), c.kept) << c.what;
}

TEST(PixelColumns, SpansFollowTheLineAcrossColumns)
{
    // From (0.5, 10) to (3.5, 40), ten a pixel: it enters column 1 at 15,
    // column 2 at 25 and column 3 at 35.
    const std::vector<double> x{0.5, 3.5}, y{10, 40};
    const auto spans = columnSpans(x, y, {0, 1});
    ASSERT_EQ(spans.size(), 4u);
    const double expected[4][2] = {{10, 15}, {15, 25}, {25, 35}, {35, 40}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(spans[size_t(c)].column, c);
        EXPECT_DOUBLE_EQ(spans[size_t(c)].top, expected[c][0]) << c;
        EXPECT_DOUBLE_EQ(spans[size_t(c)].bottom, expected[c][1]) << c;
    }
    // A segment with an end that is not finite is left out.
    const std::vector<double> gap{10, std::numeric_limits<double>::infinity()};
    EXPECT_TRUE(columnSpans(x, gap, {0, 1}).empty());
}

TEST(PixelColumns, ReducedLinesCoverWhatEveryPointCovers)
{
    // Random walks of 1 to 40 points a column, some with gaps, compared
    // column by column with the spans of every point.
    std::mt19937 random(7);
    std::normal_distribution<double> step(0, 4);
    std::uniform_real_distribution<double> unit(0, 1);
    for (double perColumn : {1.0, 4.2, 17.0, 40.0}) {
        for (bool gaps : {false, true}) {
            const int n = int(perColumn * 300);
            std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
            double level = 300;
            for (int i = 0; i < n; ++i) {
                x[size_t(i)] = 20 + i / perColumn;
                level += step(random);
                y[size_t(i)] = gaps && unit(random) < 0.01 ? std::numeric_limits<double>::quiet_NaN() : level;
            }
            std::vector<int> every(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                every[size_t(i)] = i;
            const std::vector<int> kept = columnExtremes(x, y);
            if (perColumn > 16) {
                EXPECT_LT(kept.size(), every.size() / 3) << perColumn;
            }
            const auto all = columnSpans(x, y, every);
            const auto reduced = columnSpans(x, y, kept);
            ASSERT_EQ(all.size(), reduced.size()) << perColumn << gaps;
            for (size_t c = 0; c < all.size(); ++c) {
                EXPECT_EQ(all[c].column, reduced[c].column);
                EXPECT_EQ(all[c].top, reduced[c].top) << perColumn << " column " << c;
                EXPECT_EQ(all[c].bottom, reduced[c].bottom) << perColumn << " column " << c;
            }
        }
    }
}

TEST(PixelColumns, CoverJoinsTouchingRunsAndForgetsTheShortest)
{
    ColumnCover cover(10, 100);
    EXPECT_FALSE(cover.covers(3, 10, 20));
    cover.add(3, 10, 20);
    cover.add(3, 21, 30);  // touching: one run 10 to 30
    EXPECT_TRUE(cover.covers(3, 12, 30));
    EXPECT_FALSE(cover.covers(3, 9, 12));
    // Runs apart are kept apart: a gap stays uncovered.
    cover.add(3, 40, 45);
    cover.add(3, 50, 52);
    cover.add(3, 60, 70);
    EXPECT_TRUE(cover.covers(3, 40, 45));
    EXPECT_TRUE(cover.covers(3, 50, 52));
    EXPECT_FALSE(cover.covers(3, 40, 50));
    // A fifth run apart: the shortest (50 to 52) is forgotten.
    cover.add(3, 80, 95);
    EXPECT_FALSE(cover.covers(3, 50, 52));
    for (auto [top, bottom] : {std::pair{10, 30}, {40, 45}, {60, 70}, {80, 95}})
        EXPECT_TRUE(cover.covers(3, top, bottom)) << top;
    // A run across several joins them all.
    cover.add(3, 31, 79);
    EXPECT_TRUE(cover.covers(3, 10, 95));
    // Other columns are apart; outside the surface everything is covered.
    EXPECT_FALSE(cover.covers(4, 40, 90));
    EXPECT_TRUE(cover.covers(-1, 0, 5));
    EXPECT_TRUE(cover.covers(10, 0, 5));
    EXPECT_TRUE(cover.covers(4, -20, -1));
    EXPECT_TRUE(cover.covers(4, 100, 120));
    // Rows beyond the surface are cut off before they are compared.
    cover.add(5, -30, 99);
    EXPECT_TRUE(cover.covers(5, -50, 200));
}

} // namespace
