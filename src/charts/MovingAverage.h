// A moving averager fed one value per chart point: simple, linearly weighted
// or exponential. One instance serves one series and one rule; a new series
// takes a new instance.
#pragma once

#include "charts/ValueRing.h"

class MovingAverage {
public:
    // type 1 simple, 2 weighted, 3 exponential; any other type returns 0
    // and changes nothing.
    double Siguiente(double value, double period, double type);
    // The exponential average: the first value that finds the average at
    // exactly 0 seeds it.
    double Siguiente_exponencial(double value, double period);
    double siguiente_ponderada(double value, double period);
    // The average of the non-zero values among the last `period` ones.
    double Siguiente_simple(double value, double period);
    // (n + 1) * n / 2: the sum of the weights 1 to n.
    static double sum(double n) { return (n + 1) * n / 2; }

    // Ring length of the simple and weighted rules.
    static constexpr int kSlots = ValueRing::kSlots;

private:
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
