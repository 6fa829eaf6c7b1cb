#include "charts/ChartScale.h"

#include <algorithm>
#include <cmath>

double priceAxisTicks(double range)
{
    if (!(range >= 0) || !std::isfinite(range))
        return 0;
    // The smallest k with range / (100 k) below 20 is the whole part of
    // range / 2000 plus one; the division is then made as stated.
    const double k = std::floor(range / 2000) + 1;
    double ticks = std::floor(range / (100 * k));
    // Where k is too large to be held exactly, the quotient can come out
    // at 20; the next k would give 19.
    return std::min(ticks, 19.0);
}

double gridStep(double range)
{
    struct Rung {
        double above;
        double step;
    };
    static constexpr Rung ladder[] = {
        {100, 20}, {60, 10}, {30, 5},     {20, 4},      {15, 2.5},     {10, 2},
        {5, 1},    {2.5, 0.5}, {1.5, 0.25}, {1, 0.2},  {0.5, 0.1},  {0.25, 0.05}, {0.18, 0.04},
    };
    if (range > 100) {
        if (range / 20 <= kMaxGridLines)
            return 20;
        // Wider ranges (a portfolio worth millions) take the next step of
        // the 2, 2.5, 5 kind that keeps the number of lines bounded.
        double power = 10;
        while (true) {
            for (double m : {2.0, 2.5, 5.0}) {
                const double step = m * power;
                if (range / step <= kMaxGridLines || !std::isfinite(step * 10))
                    return step;
            }
            power *= 10;
        }
    }
    for (const Rung &r : ladder)
        if (range > r.above)
            return r.step;
    if (range >= 0.01)
        return 0.0025;
    return 0.01;
}

std::vector<double> gridLevels(double lowest, double highest)
{
    std::vector<double> levels;
    if (!std::isfinite(lowest) || !std::isfinite(highest))
        return levels;
    const double step = gridStep(highest - lowest);
    double y = (std::trunc(lowest / step) + 1) * step;
    // The count bound also ends the loop where adding the step no longer
    // moves a level far from zero.
    do {
        levels.push_back(y);
        y += step;
    } while (y < highest && int(levels.size()) <= kMaxGridLines);
    return levels;
}
