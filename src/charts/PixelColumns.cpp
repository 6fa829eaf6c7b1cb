#include "charts/PixelColumns.h"

#include <algorithm>
#include <cmath>

namespace {

int columnOf(double x)
{
    // floor without a library call: this runs for every point of every set.
    const int c = int(x);
    return c > x ? c - 1 : c;
}

// Adds the first, lowest, highest and last point of the run from `first` to
// `last` (all finite), in their order.
void keepExtremes(std::span<const double> y, int first, int last, std::vector<int> &kept)
{
    int low = first, high = first;
    for (int i = first + 1; i <= last; ++i) {
        if (y[size_t(i)] < y[size_t(low)])
            low = i;
        if (y[size_t(i)] > y[size_t(high)])
            high = i;
    }
    int run[4] = {first, std::min(low, high), std::max(low, high), last};
    for (int i : run)
        if (kept.empty() || kept.back() < i)
            kept.push_back(i);
}

// The height of the segment at x, never outside its two ends' heights.
double heightAt(double x, double x1, double y1, double x2, double y2)
{
    if (x <= x1 || x2 <= x1)
        return y1;
    if (x >= x2)
        return y2;
    const double y = y1 + (y2 - y1) * ((x - x1) / (x2 - x1));
    return std::clamp(y, std::min(y1, y2), std::max(y1, y2));
}

} // namespace

std::vector<int> columnExtremes(std::span<const double> x, std::span<const double> y)
{
    std::vector<int> kept;
    const int n = int(std::min(x.size(), y.size()));
    kept.reserve(size_t(std::min(n, 4096)));
    int first = 0;
    while (first < n) {
        if (!std::isfinite(y[size_t(first)])) {
            kept.push_back(first++);
            continue;
        }
        // The run of finite points of this column.
        const int column = columnOf(x[size_t(first)]);
        int last = first;
        while (last + 1 < n && columnOf(x[size_t(last + 1)]) == column && std::isfinite(y[size_t(last + 1)]))
            ++last;
        keepExtremes(y, first, last, kept);
        first = last + 1;
    }
    return kept;
}

std::vector<ColumnSpan> columnSpans(std::span<const double> x, std::span<const double> y,
                                    const std::vector<int> &kept)
{
    std::vector<ColumnSpan> spans;
    auto cover = [&spans](int column, double a, double b) {
        const double top = std::min(a, b), bottom = std::max(a, b);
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
        if (r.top <= joined.bottom + 1 && joined.top <= r.bottom + 1) {
            joined.top = std::min(joined.top, r.top);
            joined.bottom = std::max(joined.bottom, r.bottom);
        } else {
            runs.run[size_t(kept++)] = r;
        }
    }
    runs.run[size_t(kept++)] = joined;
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
