/*
 * Thins a line for drawing in three steps: columnRuns splits the points by pixel column,
 * columnExtremes keeps each column's extreme points, and columnSpans turns the kept points into
 * the height range each column must show. ColumnCover stands apart: it records, column by column,
 * the rows that later drawings cover, so a back-to-front painter can test a span against it before
 * drawing.
 */
#include "charts/PixelColumns.h"

#include <algorithm>
#include <cmath>

namespace {

int columnOf(double x)
{
    // floor without a library call: this runs for every point of every set.
    const int c = int(x);
    // int() truncates towards zero, so x = -0.5 gives 0, which is above x, and the step down
    // yields column -1.
    return c > x ? c - 1 : c;
}

// Adds the first, lowest, highest and last point of a run, in their order.
void keepExtremes(int first, int low, int high, int last, std::vector<int> &kept)
{
    // Sorting low and high by index keeps line order, and the back() check drops repeats: first 5,
    // low 5, high 7 and last 7 add only 5 and 7.
    const int run[4] = {first, std::min(low, high), std::max(low, high), last};
    for (int i : run)
        if (kept.empty() || kept.back() < i)
            kept.push_back(i);
}

// The same for the run from `first` to `last` (all finite).
void keepExtremes(std::span<const double> y, int first, int last, std::vector<int> &kept)
{
    int low = first, high = first;
    for (int i = first + 1; i <= last; ++i) {
        if (y[size_t(i)] < y[size_t(low)])
            low = i;
        if (y[size_t(i)] > y[size_t(high)])
            high = i;
    }
    keepExtremes(first, low, high, last, kept);
}

// The height of the segment at x, never outside its two ends' heights.
double heightAt(double x, double x1, double y1, double x2, double y2)
{
    // A segment without width, or an x before it, gives y1 and so avoids dividing by zero; the
    // clamp keeps rounding error inside the two ends.
    if (x <= x1 || x2 <= x1)
        return y1;
    if (x >= x2)
        return y2;
    const double y = y1 + (y2 - y1) * ((x - x1) / (x2 - x1));
    return std::clamp(y, std::min(y1, y2), std::max(y1, y2));
}

} // namespace

std::vector<int> columnRuns(std::span<const double> x)
{
    std::vector<int> runs;
    const int n = int(x.size());
    for (int i = 0; i < n;) {
        // The do-while always moves on at least one point: x of 0.2, 0.7, 1.1, 1.9, 3.0 gives runs
        // starting at 0, 2 and 4.
        runs.push_back(i);
        const int column = columnOf(x[size_t(i)]);
        do
            ++i;
        while (i < n && columnOf(x[size_t(i)]) == column);
    }
    return runs;
}

std::vector<int> columnExtremes(const std::vector<int> &runs, std::span<const double> y)
{
    std::vector<int> kept;
    kept.reserve(std::min(y.size(), runs.size() * 4));
    const int n = int(y.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        const int first = runs[r];
        // The end is clamped to y's length, so runs from a longer x stop at the last height.
        const int end = std::min(r + 1 < runs.size() ? runs[r + 1] : n, n);
        if (first >= end)
            break;
        // The usual column: every height finite, found in one pass.
        int low = first, high = first;
        double lowest = y[size_t(first)], highest = lowest;
        // v - v is NaN for an infinity or a NaN, so the test holds only for finite heights,
        // without a call.
        bool finite = lowest - lowest == 0;
        for (int i = first + 1; i < end; ++i) {
            const double v = y[size_t(i)];
            finite &= v - v == 0;
            const bool below = v < lowest, above = v > highest;
            lowest = below ? v : lowest;
            low = below ? i : low;
            highest = above ? v : highest;
            high = above ? i : high;
        }
        if (finite) {
            keepExtremes(first, low, high, end - 1, kept);
            continue;
        }
        // Heights that are not finite split the column into runs of finite
        // points; each is kept whole.
        for (int i = first; i < end;) {
            if (!std::isfinite(y[size_t(i)])) {
                // A non-finite point is kept alone, while the finite runs around it keep their own
                // first and last points, which are its neighbours.
                if (kept.empty() || kept.back() < i)
                    kept.push_back(i);
                ++i;
                continue;
            }
            int last = i;
            while (last + 1 < end && std::isfinite(y[size_t(last + 1)]))
                ++last;
            keepExtremes(y, i, last, kept);
            i = last + 1;
        }
    }
    return kept;
}

std::vector<int> columnExtremes(std::span<const double> x, std::span<const double> y)
{
    return columnExtremes(columnRuns(x.first(std::min(x.size(), y.size()))), y.first(std::min(x.size(), y.size())));
}

std::vector<ColumnSpan> columnSpans(std::span<const double> x, std::span<const double> y,
                                    const std::vector<int> &kept)
{
    std::vector<ColumnSpan> spans;
    auto cover = [&spans](int column, double a, double b) {
        const double top = std::min(a, b), bottom = std::max(a, b);
        // Kept points are in order and x never decreases, so only the last span can share the
        // column.
        if (!spans.empty() && spans.back().column == column) {
            spans.back().top = std::min(spans.back().top, top);
            spans.back().bottom = std::max(spans.back().bottom, bottom);
        } else {
            spans.push_back({column, top, bottom});
        }
    };
    for (size_t k = 0; k + 1 < kept.size(); ++k) {
        const size_t i = size_t(kept[k]), j = size_t(kept[k + 1]);
        const double x1 = x[i], y1 = y[i], x2 = x[j], y2 = y[j];
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
            continue;
        const int from = columnOf(x1), to = columnOf(x2);
        // With x1 2.5, y1 10, x2 4.5, y2 30, column 2 covers 10 to 15, column 3 covers 15 to 25
        // and column 4 covers 25 to 30.
        for (int c = from; c <= to; ++c) {
            // The segment's heights where it enters and leaves column c; an
            // end inside the column gives its own height.
            const double enter = c == from ? y1 : heightAt(c, x1, y1, x2, y2);
            const double leave = c == to ? y2 : heightAt(c + 1, x1, y1, x2, y2);
            cover(c, enter, leave);
        }
    }
    return spans;
}

// A negative column count gives no columns, so covers answers true for every column.
ColumnCover::ColumnCover(int columns, int rows) : columns_(size_t(std::max(columns, 0))), rows_(rows) {}

bool ColumnCover::covers(int column, int top, int bottom) const
{
    if (column < 0 || column >= int(columns_.size()))
        return true;
    top = std::max(top, 0);
    bottom = std::min(bottom, rows_ - 1);
    if (top > bottom)
        return true;
    const Runs &runs = columns_[size_t(column)];
    // add keeps runs apart by at least one row, so a fully covered range lies within one run.
    for (int i = 0; i < runs.count; ++i)
        if (runs.run[size_t(i)].top <= top && bottom <= runs.run[size_t(i)].bottom)
            return true;
    return false;
}

void ColumnCover::add(int column, int top, int bottom)
{
    if (column < 0 || column >= int(columns_.size()))
        return;
    top = std::max(top, 0);
    bottom = std::min(bottom, rows_ - 1);
    if (top > bottom)
        return;
    Runs &runs = columns_[size_t(column)];
    // The runs that overlap or touch the new one join it.
    Run joined{top, bottom};
    int kept = 0;
    for (int i = 0; i < runs.count; ++i) {
        const Run r = runs.run[size_t(i)];
        // Runs a row apart join too: [0,4] and [10,12] with a new [5,9] become [0,12].
        if (r.top <= joined.bottom + 1 && joined.top <= r.bottom + 1) {
            joined.top = std::min(joined.top, r.top);
            joined.bottom = std::max(joined.bottom, r.bottom);
        } else {
            runs.run[size_t(kept++)] = r;
        }
    }
    runs.run[size_t(kept++)] = joined;
    // The spare slot holds the joined run, so at most one run is over; forgetting one only makes
    // covers answer false more often.
    if (kept > kRuns) {
        int shortest = 0;
        for (int i = 1; i < kept; ++i)
            if (runs.run[size_t(i)].bottom - runs.run[size_t(i)].top <
                runs.run[size_t(shortest)].bottom - runs.run[size_t(shortest)].top)
                shortest = i;
        runs.run[size_t(shortest)] = runs.run[size_t(kept - 1)];
        --kept;
    }
    runs.count = kept;
}
