// The valuation of the holdings at the current trading date, and the
// working table read back in the window's four orders.
#include "holdings/HoldingsValuation.h"
#include "holdings/HoldingsFixture.h"

namespace {

// The trading date that every valuation here reads quotes for. The fixture's constructor sets it
// before each test body runs.
const QDate kDay(2006, 1, 9);

struct ValuationTest : HoldingsFixture {
    ValuationTest() { setTradingDate(kDay); }
};

TEST_F(ValuationTest, ValuesEachHoldingAtTheDaysCloseWithTheTotals)
{
    // The two holdings of 100 shares bought at 10 with 10 of commissions,
    // one without a quote that day, one without a purchase price, and a
    // holding of another user.
    holding(kTef, 100, 10, 1010, QDate(2005, 3, 1));
    holding(kSan, 100, 10, 1010, QDate(2005, 6, 1));
    holding(kBbva, 50, 20, 1000, QDate(2005, 7, 1));
    holding(kRep, 10, 0, 0, QVariant());
    // The last argument is the user. This holding belongs to kUser + 1, so it must not be among
    // the four rows.
    holding(kTef, 999, 1, 1, QDate(2005, 1, 1), kUser + 1);
    quote(kTef, kDay, 12.5, 12);
    quote(kSan, kDay, 8, 8.5);
    quote(kRep, kDay, 15, 14);
    // BBVA has a quote, but for the day before, so it is not matched. The holding is still listed,
    // valued at 0.
    quote(kBbva, kDay.addDays(-1), 30, 29); // another day: no quote for the date

    const Valuation v = valueHoldings(db(), kUser);
    ASSERT_EQ(v.rows.size(), 4u);
    EXPECT_EQ(v.tradingDate, kDay);
    // diferencial is (last - purchase price) / purchase price: (12.5 - 10) / 10 = 0.25. beneficio
    // instead subtracts the cost with commissions: 1250 - 1010 = 240. porcentage divides each
    // value by the running total of the values so far in row order: 1250/1250, then 800/(1250 +
    // 800), then 0/2050, then 150/2200. So the first row's share is always 1 when its value is
    // positive.
    struct Expected {
        qint64 valor;
        double valorActual, diferencial, beneficio, ultimo;
        std::optional<double> porcentage;
    } const expected[] = {
        {kTef, 1250, 0.25, 240, 12.5, 1.0},
        {kSan, 800, -0.2, -210, 8, 800.0 / 2050},
        {kBbva, 0, -1, -1000, 0, 0.0},         // no quote: a loss of 100 %
        {kRep, 150, 0, 150, 15, 150.0 / 2200}, // no price: ratio 0
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ValuedHolding &r = v.rows[i];
        EXPECT_EQ(r.valor, expected[i].valor);
        EXPECT_DOUBLE_EQ(r.valorActual, expected[i].valorActual);
        EXPECT_DOUBLE_EQ(r.diferencial, expected[i].diferencial);
        EXPECT_DOUBLE_EQ(r.beneficio, expected[i].beneficio);
        EXPECT_DOUBLE_EQ(r.ultimo.toDouble(), expected[i].ultimo);
        ASSERT_TRUE(r.porcentage.has_value());
        EXPECT_DOUBLE_EQ(*r.porcentage, *expected[i].porcentage);
    }
    EXPECT_EQ(v.rows[0].fecha, QDate(2005, 3, 1));
    EXPECT_FALSE(v.rows[3].fecha.isValid());
    // Total cost is 1010 + 1010 + 1000 + 0. Total value is 1250 + 800 + 0 + 150.
    EXPECT_DOUBLE_EQ(v.totals.totalCost, 3020);
    EXPECT_DOUBLE_EQ(v.totals.totalValue, 2200);
    // previousValue sums shares × previous close for the day: 100 × 12 + 100 × 8.5 + 10 × 14. BBVA
    // adds nothing because its quote is for another day. It is a Currency, so the comparison is
    // exact.
    EXPECT_EQ(v.totals.previousValue, Currency::fromDouble(1200 + 850 + 140));
}

// The close and the previous-day product are rounded at different points. The close 12.34567 is
// rounded to 12.3457 (123457 Currency units) before it is multiplied by 3. The previous-day value
// is 3 × 1.23456 = 3.70368, rounded after the product to 3.7037 (37037 units). Rounding first
// would give 3 × 1.2346 = 3.7038.
TEST_F(ValuationTest, CloseAndPreviousDayProductsAreRoundedToFourDecimals)
{
    holding(kTef, 3, 10, 30, kDay);
    quote(kTef, kDay, 12.34567, 1.23456);
    const Valuation v = valueHoldings(db(), kUser);
    ASSERT_EQ(v.rows.size(), 1u);
    EXPECT_EQ(v.rows[0].ultimo, Currency::fromUnits(123457));
    EXPECT_DOUBLE_EQ(v.rows[0].valorActual, 12.3457 * 3);
    EXPECT_EQ(v.totals.previousValue, Currency::fromUnits(37037)); // 3.70368
}

TEST_F(ValuationTest, ShareIsLeftEmptyWhileTheRunningTotalIsZeroAndNoHoldingsGiveNothing)
{
    // With no holdings at all, the valuation has no rows, zero totals and a default Currency.
    EXPECT_TRUE(valueHoldings(db(), kUser).rows.empty());
    const Valuation none = valueHoldings(db(), kUser);
    EXPECT_EQ(none.totals.totalCost, 0);
    EXPECT_EQ(none.totals.totalValue, 0);
    EXPECT_EQ(none.totals.previousValue, Currency());

    // BBVA comes first and has no quote, so its value of 0 leaves the running total at 0. Its
    // share is then left empty rather than computed as 0/0, and it is stored as NULL in tolvena1.
    // Telefónica follows at 60/60 = 1.
    holding(kBbva, 10, 5, 50, kDay); // not quoted first
    holding(kTef, 10, 5, 50, kDay);
    quote(kTef, kDay, 6);
    const Valuation v = rellenar2(db(), kUser);
    EXPECT_FALSE(v.rows[0].porcentage.has_value());
    EXPECT_EQ(v.rows[1].porcentage, 1.0);
    EXPECT_EQ(count("SELECT count(*) FROM tolvena1 WHERE porcentage IS NULL"), 1);
}

TEST_F(ValuationTest, WorkingTableReadsBackInEveryOrderBothWays)
{
    holding(kTef, 100, 10, 1000, QDate(2005, 1, 1));  // ratio 0.5, value 1500, gain 500
    holding(kSan, 10, 50, 500, QDate(2005, 3, 1));    // ratio 0.2, value 600, gain 100
    holding(kBbva, 300, 10, 3250, QDate(2005, 2, 1)); // ratio 0.1, value 3300, gain 50
    quote(kTef, kDay, 15);
    quote(kSan, kDay, 60);
    quote(kBbva, kDay, 11);
    rellenar2(db(), kUser);
    // The ascending orders follow from the ratios 0.1 < 0.2 < 0.5, the values 600 < 1500 < 3300
    // and the gains 50 < 100 < 500. Purchase dates run January (Telefónica), February (BBVA),
    // March (Santander). There are no ties, so descending must be the exact reverse.
    const struct {
        SortKey key;
        std::vector<qint64> ascending;
    } cases[] = {
        {SortKey::Diferencial, {kBbva, kSan, kTef}},
        {SortKey::ValorActual, {kSan, kTef, kBbva}},
        {SortKey::Beneficio, {kBbva, kSan, kTef}},
        {SortKey::Fecha, {kTef, kBbva, kSan}},
    };
    for (const auto &c : cases) {
        for (bool descending : {false, true}) {
            std::vector<qint64> codes;
            for (const ValuedHolding &h : readWorkingTable(db(), c.key, descending))
                codes.push_back(h.valor);
            std::vector<qint64> want = c.ascending;
            if (descending)
                std::reverse(want.begin(), want.end());
            EXPECT_EQ(codes, want) << int(c.key) << " descending " << descending;
        }
    }
    // A new valuation replaces the rows.
    db().exec("DELETE FROM tolvena WHERE Valor = ?", {kSan});
    // Three rows were written before and two holdings are left. Reading back 2 shows the old rows
    // were cleared, not added to.
    rellenar2(db(), kUser);
    EXPECT_EQ(readWorkingTable(db(), SortKey::Fecha, false).size(), 2u);
}

} // namespace
