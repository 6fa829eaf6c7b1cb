// A moving averager fed one value per chart point: simple, linearly weighted
// or exponential. One instance serves one series and one rule; a new series
// takes a new instance.
#pragma once

#include "charts/ValueRing.h"

// How an average weighs the values it has been fed.
enum class AverageRule {
    Simple = 1,      // the plain mean of the non-zero values of the window
    Weighted = 2,    // linearly weighted: the newest value weighs most, the oldest of the window 1
    Exponential = 3, // each value moves the average 2 / (period + 1) of the way towards it
};

class MovingAverage {
public:
    // Feeds the next value and returns the average up to and including it.
    // A rule outside the three returns 0 and changes nothing.
    double next(double value, double period, AverageRule rule);
    // (n + 1) * n / 2: the sum of the weights 1 to n of the weighted rule.
    static double sumOfWeights(double n) { return (n + 1) * n / 2; }

    // Ring length of the simple and weighted rules.
    static constexpr int kSlots = ValueRing::kSlots;

private:
    // The first value that finds the average at exactly 0 seeds it.
    double nextExponential(double value, double period);
    double nextWeighted(double value, double period);
    // The average of the non-zero values among the last `period` ones.
    double nextSimple(double value, double period);

    ValueRing ring_;  // shared by the simple and the weighted rule
    double exponential_ = 0;
    double weightedCount_ = 0;
    double simpleCount_ = 0;
};

// A period as the ring rules use it: a whole number from 1 to `slots`. A
// period typed as 0, negative or not a number counts as 1.
int ringPeriod(double period, int slots);
// A period for the rules without a ring: below 1 (or not a number) is 1.
inline double atLeastOne(double period) { return period >= 1 ? period : 1; }
