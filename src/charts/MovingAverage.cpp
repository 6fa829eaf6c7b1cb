/*
 * Keeps each rule's running state between calls; the simple and weighted rules push the new value
 * into the shared ring, then read their window back from it.
 */
#include "charts/MovingAverage.h"

#include <algorithm>
#include <cmath>

int ringPeriod(double period, int slots)
{
    if (!(period >= 1))
        return 1;
    // nearbyint rounds half to even in the default mode, so 2.5 gives 2 and 3.5 gives 4, and the
    // clamp then caps the result at the ring length.
    const double whole = std::nearbyint(period);
    return int(std::clamp(whole, 1.0, double(slots)));
}


double MovingAverage::next(double value, double period, AverageRule rule)
{
    switch (rule) {
    case AverageRule::Simple: return nextSimple(value, period);
    case AverageRule::Weighted: return nextWeighted(value, period);
    case AverageRule::Exponential: return nextExponential(value, period);
    }
    return 0;
}

double MovingAverage::nextExponential(double value, double period)
{
    if (exponential_ == 0)
        exponential_ = value;
    else
        exponential_ = exponential_ + (value - exponential_) * 2 / (atLeastOne(period) + 1);
    return exponential_;
}

double MovingAverage::nextSimple(double value, double period)
{
    simpleCount_ += 1;
    const int window = int(std::min<double>(ringPeriod(period, kSlots), simpleCount_));
    ring_.push(window, value);
    double total = 0;
    int count = 0;
    for (int k = 1; k <= window; ++k) {
        total += ring_[k];
        if (ring_[k] != 0)
            ++count;
    }
    // A window of zeros has nothing to average.
    return count == 0 ? 0 : total / count;
}

double MovingAverage::nextWeighted(double value, double period)
{
    weightedCount_ += 1;
    const int window = int(std::min<double>(ringPeriod(period, kSlots), weightedCount_));
    ring_.push(window, value);
    double total = 0;
    int slot = ring_.position();
    // Walks back from the newest slot, wrapping from 1 to window: with window 3, position 3 and
    // slots 10, 20, 30 the sum is 30*3 + 20*2 + 10*1 = 140, and 140 / 6 gives 23.33.
    for (int weight = window; weight >= 1; --weight) {
        total += ring_[slot] * weight;
        slot = slot == 1 ? window : slot - 1;
    }
    return total / sumOfWeights(window);
}
