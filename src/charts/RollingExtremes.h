// Rolling extremes fed one value per chart point. Maxi and Min are exact
// over the last `period` values (slots not yet written count as 0, so Min
// gives 0 until its ring is full); Max and Mini are cheap approximations
// that keep one reserve candidate. One instance serves one maximum series
// and one minimum series.
#pragma once

#include "charts/ValueRing.h"

class RollingExtremes {
public:
    double Max(double value, double period);
    double Maxi(double value, double period);
    double Min(double value, double period);
    double Mini(double value, double period);

    static constexpr int kSlots = ValueRing::kSlots;

private:
    double maximum_ = 0;  // shared by Maxi and Max
    double maxCounter_ = 0, maxReserve_ = 0, maxReserveAge_ = 0;
    double minimum_ = 0;  // shared by Min and Mini
    double miniCounter_ = 0, miniReserve_ = 0, miniReserveAge_ = 0;
    ValueRing maxiRing_;
    ValueRing minRing_;
    bool miniStarted_ = false;
};
