/*
 * Maxi and Min write each value into their own ring and rescan the whole window for the extreme.
 * Max and Mini instead keep the current extreme, a counter of values seen since it arrived, and
 * one reserve candidate that replaces it once the counter reaches the period. Maxi and Max both
 * write maximum_, and Min and Mini both write minimum_.
 */
#include "charts/RollingExtremes.h"

#include "charts/MovingAverage.h"

double RollingExtremes::Maxi(double value, double period)
{
    const int window = ringPeriod(period, kSlots);
    maxiRing_.push(window, value);
    // Because the scan starts at 0, the result is never below 0: a window holding -3 and -5 gives
    // 0.
    maximum_ = maxiRing_.largest(window, 0);
    return maximum_;
}

double RollingExtremes::Min(double value, double period)
{
    const int window = ringPeriod(period, kSlots);
    minRing_.push(window, value);
    minimum_ = minRing_.smallest(window, 1e21);
    return minimum_;
}

double RollingExtremes::Max(double value, double period)
{
    period = atLeastOne(period);
    // With period 3 and values 10, 8, 9, 7, the value 9 becomes the reserve, and at 7 the counter
    // reaches 3, so 9 replaces 10 as the maximum.
    if (value >= maximum_) {
        maximum_ = value;
        maxCounter_ = 0;
        maxReserve_ = 0;
    } else {
        if (value >= maxReserve_) {
            maxReserve_ = value;
            maxReserveAge_ = 0;
        } else {
            maxReserveAge_ += 1;
        }
        maxCounter_ += 1;
        if (maxCounter_ == period) {
            maximum_ = maxReserve_;
            // The counter restarts at the reserve's age, so the promoted value's remaining life
            // counts from when it arrived.
            maxCounter_ = maxReserveAge_;
        }
    }
    return maximum_;
}

double RollingExtremes::Mini(double value, double period)
{
    period = atLeastOne(period);
    // On the first call the shared minimum_ is raised to 1e19, so the first value always becomes
    // the minimum.
    if (!miniStarted_) {
        minimum_ = 1e19;
        miniStarted_ = true;
    }
    if (value <= minimum_) {
        minimum_ = value;
        miniCounter_ = 1;
        miniReserve_ = 1e19;
    } else {
        if (value <= miniReserve_) {
            miniReserve_ = value;
            miniReserveAge_ = 1;
        } else {
            miniReserveAge_ += 1;
        }
        miniCounter_ += 1;
        if (miniCounter_ >= period) {
            minimum_ = miniReserve_;
            miniCounter_ = miniReserveAge_;
        }
    }
    return minimum_;
}
