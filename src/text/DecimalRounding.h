// Rounding of doubles as decimal numbers. A double is first read as the
// decimal number of its 15 significant digits (what the user typed or saw),
// so that 2.675 is a tie and rounds as a tie would on paper.
#pragma once

#include <QString>

enum class Rounding { HalfAwayFromZero, HalfToEven };

struct RoundedDecimal {
    bool valid = false;     // false for infinities and NaN
    bool negative = false;  // never true for a value that rounds to zero
    QString integerDigits;  // without leading zeros; empty for a zero integer part
    QString fractionDigits; // exactly the number of places asked for
};

// Rounds v to `places` decimals (0 or more).
RoundedDecimal roundDecimal(double v, int places, Rounding mode);

// The same rounding, as a double.
double roundHalfEven(double v, int places);
double roundHalfAwayFromZero(double v, int places);
