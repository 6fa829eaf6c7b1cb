// The texts of the holdings grid, its totals and the day's change, in euros
// and in pesetas.
#include "holdings/HoldingsDisplay.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Euros show '.' between thousands, ',' before two decimals and a trailing space, and a zero
// integer part is left out. Pesetas are the euros times 166.386, rounded to a whole number, so
// 12.5 gives 2079.825 and then 2.080.
TEST(HoldingsDisplay, MoneyTextInEurosAndPesetas)
{
    const struct {
        double euros;
        DisplayCurrency moneda;
        const char *text;
    } cases[] = {
        {1234.5, DisplayCurrency::Euros, "1.234,50 "},
        {0.5, DisplayCurrency::Euros, ",50 "},
        {-210, DisplayCurrency::Euros, "-210,00 "},
        {1234567.891, DisplayCurrency::Euros, "1.234.567,89 "},
        {1000, DisplayCurrency::Pesetas, "166.386 "},
        {12.5, DisplayCurrency::Pesetas, "2.080 "}, // 2079.825
        {-1, DisplayCurrency::Pesetas, "-166 "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(visualizar(c.euros, c.moneda), QString::fromUtf8(c.text)) << c.euros;
}

// Every holding it builds is company 10, with 1500 shares bought at 12.5 and last quoted at
// 12.3457, which shows as 12,35. The profit is derived, so a value of 1250 against a cost of 1010
// gives 240.
ValuedHolding holdingOf(double valorActual, double coste, double diferencial, const QDate &fecha)
{
    ValuedHolding h;
    h.valor = 10;
    h.cantidad = 1500;
    h.valorActual = valorActual;
    h.costeTotal = coste;
    h.precioCompra = Currency::fromDouble(12.5);
    h.ultimo = Currency::fromDouble(12.3457);
    h.diferencial = diferencial;
    h.beneficio = valorActual - coste;
    h.fecha = fecha;
    return h;
}

TEST(HoldingsDisplay, RowTextsWithTheirBlanksShareAndRedRatio)
{
    // Total cost 2020 and total value 2050, with an empty previous value.
    ValuationTotals totals{2020, 2050, Currency()};
    const QDate today(2006, 1, 9);
    GridRowTexts t = gridRowTexts(holdingOf(1250, 1010, 0.25, QDate(2003, 1, 9)), totals, QStringLiteral("TELEFÓNICA"),
                                  today, DisplayCurrency::Euros);
    // The share 60,98 % is 1250 of the 2050 total value. The 1.096 days run from 9 January 2003 to
    // 9 January 2006, which is three years with one leap day.
    const std::array<QString, GridColumnCount> euros = {
        "09-01-2003  ", "1.096  ", "1.500  ", "  TELEFÓNICA", "60,98 %  ", "12,50   ",
        "12,35   ",      "1.010,00   ", "1.250,00   ", "240,00   ", "25, %"};
    EXPECT_EQ(t.cells, euros);
    EXPECT_FALSE(t.negativeRatio);

    // In pesetas the profit of 800 - 1010 = -210 euros becomes -34.941, and the negative ratio
    // -0.2 sets negativeRatio.
    t = gridRowTexts(holdingOf(800, 1010, -0.2, today), totals, QStringLiteral("SANTANDER"), today, DisplayCurrency::Pesetas);
    EXPECT_EQ(t.cells[ColDias], QStringLiteral("  ")); // bought today
    EXPECT_EQ(t.cells[ColPrecioCompra], QStringLiteral("2.080   "));
    EXPECT_EQ(t.cells[ColBeneficio], QStringLiteral("-34.941   "));
    EXPECT_EQ(t.cells[ColTantoGanancia], QStringLiteral("-20, %"));
    EXPECT_TRUE(t.negativeRatio);

    // No share of a portfolio without a cost or a value; no date, no days.
    totals.totalCost = 0;
    t = gridRowTexts(holdingOf(800, 0, 0, QDate()), totals, QString(), today, DisplayCurrency::Euros);
    EXPECT_EQ(t.cells[ColTantoTolvena], QString());
    EXPECT_EQ(t.cells[ColFechaCompra], QStringLiteral("  "));
    EXPECT_EQ(t.cells[ColDias], QStringLiteral("  "));
}

TEST(HoldingsDisplay, TotalsAndTheDaysChange)
{
    // Profit is value minus cost, 2050 - 2020 = 30, and 30 / 2020 gives 1,49 %. The day's change
    // is the value minus the previous 2000.
    TotalsTexts t = totalsTexts({2020, 2050, Currency::fromDouble(2000)}, DisplayCurrency::Euros);
    EXPECT_EQ(t.costeInversion, QStringLiteral("2.020,00 "));
    EXPECT_EQ(t.valorActual, QStringLiteral("2.050,00 "));
    EXPECT_EQ(t.beneficio, QStringLiteral("30,00 "));
    EXPECT_EQ(t.tanto, QStringLiteral("1,49 % "));
    EXPECT_EQ(t.anterior, QStringLiteral("2.000,00   "));
    EXPECT_EQ(t.actual, QStringLiteral("2.050,00   "));
    EXPECT_EQ(t.dif, QStringLiteral("50,00   "));
    EXPECT_EQ(t.difTanto, QStringLiteral("2,44  ")); // of today's value
    EXPECT_FALSE(t.changeNegative);

    // A fall to 1950 gives -50 euros, shown as -8.319 pesetas, and -50 / 1950 gives -2,56.
    t = totalsTexts({2020, 1950, Currency::fromDouble(2000)}, DisplayCurrency::Pesetas);
    EXPECT_EQ(t.dif, QStringLiteral("-8.319   "));
    EXPECT_EQ(t.difTanto, QStringLiteral("-2,56  "));
    EXPECT_TRUE(t.changeNegative);

    // Nothing to divide by: those texts stay empty.
    t = totalsTexts({0, 0, Currency()}, DisplayCurrency::Euros);
    EXPECT_EQ(t.tanto, QString());
    EXPECT_EQ(t.difTanto, QString());
    EXPECT_EQ(t.valorActual, QStringLiteral(",00 "));
}

} // namespace
