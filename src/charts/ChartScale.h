// The price scale of the chart: the number of labelled divisions of the
// price axis and the horizontal grid whose spacing follows the price range.
#pragma once

#include <vector>

// The whole part of range / (100 k) for the smallest whole k from 1 up that
// brings it below 20: range / 100 for ranges below 2000, 12 for 2500. 0 for
// a range that is negative or not finite.
double priceAxisTicks(double range);

// The grid step for a price range, from a ladder that gives 20 for ranges
// above 100 down to 0.0025 for ranges from 0.01 up; below 0.01 it is 0.01.
// Ranges so wide that the step of 20 would draw more than kMaxGridLines
// lines take a wider step of 2, 2.5 or 5 times a power of ten.
double gridStep(double range);

// The most steps a grid spans whatever the range: it draws at most one
// line more than this.
constexpr int kMaxGridLines = 50;

// The levels of the grid lines between the lowest and the highest price
// drawn: from the first multiple of the step above the lowest (the whole
// part of lowest / step, truncated toward zero, plus one, times the step) in
// steps up to the highest. The first level is always given, even when it
// already lies at or above the highest; no level is given when either price
// is not finite.
std::vector<double> gridLevels(double lowest, double highest);
