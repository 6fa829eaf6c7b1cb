// Money as fixed-point currency: a 64-bit count of ten-thousandths. Doubles
// become currency by rounding to four decimals with halves to the even
// neighbour; sums and products stay exact or round the same way. Anything
// that leaves the range throws std::overflow_error.
#pragma once

#include <QtGlobal>
#include <compare>

class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 tenThousandths) { return Currency(tenThousandths); }
    static Currency fromDouble(double v);
    static Currency fromInteger(qint64 v);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return double(units_) / double(Scale); }

    // Rounded to the given decimals (0 to 4), halves to the even neighbour.
    Currency rounded(int decimals) const;
    // Rounded to a whole number, halves to the even neighbour.
    qint64 toWholeNumber() const;
    Currency abs() const;

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Products of currency are currency, rounded to four decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, qint64 n);
    friend Currency operator*(qint64 n, Currency a) { return a * n; }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(qint64 units) : units_(units) {}
    qint64 units_ = 0;
};
