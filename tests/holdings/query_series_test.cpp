// The portfolio series from the stored query Tolvena_Flotante_Total.
#include "holdings/PortfolioSeries.h"
#include "holdings/HoldingsFixture.h"
#include "platform/Recordset.h"

namespace {

struct QuerySeriesTest : HoldingsFixture {};

TEST_F(QuerySeriesTest, WritesOneRowPerTradingDateAndLeavesTheNewestDateCurrent)
{
    const QDate d1(2006, 1, 2), d2(2006, 1, 3), d3(2006, 1, 4);
    holding(kTef, 1000, 90, 90000, d1);
    quote(kTef, d1, 110, 100, 500, 111, 99);
    quote(kSan, d2, 20, 19); // Telefónica not quoted: the holdings are worth 0
    quote(kTef, d3, 0, 0);
    setTradingDate(d1);
    const qint64 mine = PortfolioCodeBase + kUser, theirs = PortfolioCodeBase + kUser + 1;
    quote(mine, d2, 5);    // an earlier series of the user goes
    quote(theirs, d2, 7);  // another user's stays

    EXPECT_EQ(generatePortfolioSeriesFromQuery(db(), kUser), 3);
    Recordset r = Recordset::query(db(), "SELECT * FROM bolsa WHERE Valor = ? ORDER BY Fecha", {mine});
    ASSERT_EQ(r.RecordCount(), 3);
    EXPECT_EQ(r.text("Fecha"), QStringLiteral("2006-01-02"));
    EXPECT_DOUBLE_EQ(r.number("Anterior"), 100);
    EXPECT_DOUBLE_EQ(r.number("Ultimo"), 110);
    EXPECT_NEAR(r.number("Dif"), 9.0909090909, 1e-9); // of the later value
    EXPECT_DOUBLE_EQ(r.number("Maximo"), 111);
    EXPECT_DOUBLE_EQ(r.number("minimo"), 99);
    EXPECT_DOUBLE_EQ(r.number("Volumen"), 500);
    r.MoveNext();
    EXPECT_DOUBLE_EQ(r.number("Ultimo"), 0);
    EXPECT_TRUE(r.field("Dif").isNull()); // no change in percent of 0
    EXPECT_EQ(count("SELECT count(*) FROM bolsa WHERE Valor = ?", {theirs}), 1);
    EXPECT_EQ(db().scalar("SELECT fecha_Actual FROM Usuario_actual").toString(), QStringLiteral("2006-01-04"));
}

} // namespace
