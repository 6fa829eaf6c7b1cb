/*
 * Checks Currency, an amount kept as a qint64 count of ten-thousandths. fromDouble and the
 * arithmetic round to four decimals with ties to even, units() gives the count, and any result
 * outside the qint64 range throws std::overflow_error.
 */
#include "text/Currency.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

TEST(Currency, DoublesRoundToFourDecimalsHalvesToEven)
{
    // Ties go to the even last digit: 1.00005 keeps 10000 units, while 1.00015 goes up to 10002,
    // and negative values mirror this. The last case sits just under the qint64 limit of units.
    const std::pair<double, qint64> cases[] = {
        {1.00005, 10000}, {1.00015, 10002}, {-1.00005, -10000}, {-1.00015, -10002},
        {62.6, 626000},   {0.1 + 0.2, 3000}, {1.23456, 12346},  {0, 0},
        {922337203685477.0, 9223372036854770000},
    };
    for (const auto &[v, units] : cases)
        EXPECT_EQ(Currency::fromDouble(v).units(), units) << v;
    EXPECT_DOUBLE_EQ(Currency::fromUnits(626000).toDouble(), 62.6);
}

TEST(Currency, WholeNumbersAndDecimalsRoundHalvesToEven)
{
    EXPECT_EQ(Currency::fromDouble(2.5).toWholeNumber(), 2);
    EXPECT_EQ(Currency::fromDouble(3.5).toWholeNumber(), 4);
    EXPECT_EQ(Currency::fromDouble(-2.5).toWholeNumber(), -2);
    EXPECT_EQ(Currency::fromDouble(-2.5001).toWholeNumber(), -3);
    EXPECT_EQ(Currency::fromDouble(1.235).rounded(2), Currency::fromDouble(1.24));
    EXPECT_EQ(Currency::fromDouble(1.245).rounded(2), Currency::fromDouble(1.24));
    EXPECT_EQ(Currency::fromDouble(-1.245).rounded(2), Currency::fromDouble(-1.24));
    EXPECT_EQ(Currency::fromDouble(1.2451).rounded(2), Currency::fromDouble(1.25));
}

TEST(Currency, Arithmetic)
{
    const Currency price = Currency::fromDouble(5.00);
    // Commissions of a buy: total minus quantity times price.
    EXPECT_EQ((Currency::fromDouble(62.60) - price * 10).toWholeNumber(), 13);
    // 62.50 minus 50 leaves 12.5, a tie that goes to the even 12, while the 12.60 above gives 13.
    EXPECT_EQ((Currency::fromDouble(62.50) - 10 * price).toWholeNumber(), 12);
    EXPECT_EQ(Currency::fromDouble(1.2345) * Currency::fromDouble(1.0001), Currency::fromUnits(12346));
    // 0.0001 × 0.5 is 0.00005, a tie rounded to the even count 0; 0.0003 × 0.5 is 0.00015, rounded
    // to 2 units.
    EXPECT_EQ(Currency::fromUnits(1) * Currency::fromDouble(0.5), Currency::fromUnits(0));
    EXPECT_EQ(Currency::fromUnits(3) * Currency::fromDouble(0.5), Currency::fromUnits(2));
    EXPECT_EQ(-Currency::fromDouble(1.5) + Currency::fromInteger(2), Currency::fromDouble(0.5));
    EXPECT_EQ(Currency::fromDouble(-3).abs(), Currency::fromInteger(3));
    EXPECT_LT(Currency::fromDouble(-0.0001), Currency());
}

TEST(Currency, LeavingTheRangeThrows)
{
    EXPECT_THROW(Currency::fromDouble(1e16), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
    const Currency max = Currency::fromUnits(std::numeric_limits<qint64>::max());
    EXPECT_THROW(max + Currency::fromUnits(1), std::overflow_error);
    EXPECT_THROW(max * 2, std::overflow_error);
    // About 9.2e15 whole units times ten thousand is more than a qint64 can hold, so building the
    // amount throws.
    EXPECT_THROW(Currency::fromInteger(std::numeric_limits<qint64>::max() / 1000), std::overflow_error);
}
