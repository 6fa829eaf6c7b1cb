/*
 * Implements Currency's arithmetic on its count of ten-thousandths. Each result is first worked
 * out in a 128-bit integer, so sums and products cannot wrap. It is then passed through checked,
 * which throws std::overflow_error when the value leaves the 64-bit range. Every rounding (to
 * fewer decimals, to a whole number, or of a product) goes through divideHalfEven. fromDouble
 * takes its digits from roundDecimal instead of multiplying the double.
 */
#include "text/Currency.h"

#include "text/DecimalRounding.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

[[noreturn]] void overflow() { throw std::overflow_error("Desbordamiento"); }

qint64 checked(__int128 v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        overflow();
    return qint64(v);
}

// n / d rounded with halves to the even neighbour (d > 0).
__int128 divideHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    const __int128 twice = 2 * r;
    // q truncates toward zero, so the tie test uses the remainder's size and the sign of n. 25/10
    // stays 2 because 2 is even, 35/10 becomes 4, and -35/10 moves from -3 to -4.
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

Currency Currency::fromDouble(double v)
{
    const RoundedDecimal r = roundDecimal(v, 4, Rounding::HalfToEven);
    // A 64-bit count of ten-thousandths holds at most 15 integer digits. Values just under that
    // limit are still caught by checked.
    if (!r.valid || r.integerDigits.size() > 15)
        overflow();
    __int128 units = 0;
    for (QChar c : r.integerDigits + r.fractionDigits)
        units = units * 10 + c.digitValue();
    return Currency(checked(r.negative ? -units : units));
}

Currency Currency::fromInteger(qint64 v) { return Currency(checked(__int128(v) * Scale)); }

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    __int128 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return Currency(checked(divideHalfEven(units_, step) * step));
}

qint64 Currency::toWholeNumber() const { return qint64(divideHalfEven(units_, Scale)); }

Currency Currency::abs() const { return units_ < 0 ? -*this : *this; }

Currency Currency::operator-() const { return Currency(checked(-__int128(units_))); }

Currency &Currency::operator+=(Currency other)
{
    units_ = checked(__int128(units_) + other.units_);
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    units_ = checked(__int128(units_) - other.units_);
    return *this;
}

Currency operator*(Currency a, Currency b)
{
    return Currency(checked(divideHalfEven(__int128(a.units_) * b.units_, Currency::Scale)));
}

Currency operator*(Currency a, qint64 n) { return Currency(checked(__int128(a.units_) * n)); }
