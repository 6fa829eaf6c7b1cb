/*
 * Turns valued holdings and totals into the exact texts of the holdings grid, its totals line and
 * the day's change panel. visualizar converts euros to pesetas when asked and formats the amount
 * either as whole pesetas or as euros with two decimals. gridRowTexts and totalsTexts call it for
 * every money cell and pad the grid and panel cells with two trailing blanks.
 */
#include "holdings/HoldingsDisplay.h"

#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"

namespace {
const QString kTwoBlanks = QStringLiteral("  ");
} // namespace

QString visualizar(double euros, DisplayCurrency moneda)
{
    if (moneda == DisplayCurrency::Pesetas)
        return formatNumber(euros * PesetasPerEuro, QStringLiteral("###,###,###,### "));
    return formatNumber(euros, QStringLiteral("###,###,###.00 "));
}

GridRowTexts gridRowTexts(const ValuedHolding &row, const ValuationTotals &totals, const QString &companyName,
                          const QDate &today, DisplayCurrency moneda)
{
    GridRowTexts out;
    auto &c = out.cells;
    c[ColFechaCompra] = formatDate(row.fecha, QStringLiteral("dd-mm-yyyy")) + kTwoBlanks;
    // The days held run from the purchase date to today, so a purchase on 1 March gives 10 on 11
    // March; with no stored date the cell is only the two blanks.
    c[ColDias] = row.fecha.isValid() ? formatNumber(double(row.fecha.daysTo(today)), QStringLiteral("###,###,###  "))
                                     : kTwoBlanks;
    c[ColTitulos] = formatNumber(row.cantidad, QStringLiteral("####,###  "));
    c[ColValor] = kTwoBlanks + companyName;
    // The share is the row's value over the total value: a row worth 250 out of a total of 1000
    // passes 0.25 to the percent format.
    if (totals.totalCost != 0 && totals.totalValue != 0)
        c[ColTantoTolvena] = formatNumber(row.valorActual / totals.totalValue, QStringLiteral("####,###.## %  "));
    c[ColPrecioCompra] = visualizar(row.precioCompra.toDouble(), moneda) + kTwoBlanks;
    c[ColUltimo] = visualizar(row.ultimo.toDouble(), moneda) + kTwoBlanks;
    c[ColCosteInversion] = visualizar(row.costeTotal, moneda) + kTwoBlanks;
    c[ColValorActual] = visualizar(row.valorActual, moneda) + kTwoBlanks;
    c[ColBeneficio] = visualizar(row.beneficio, moneda) + kTwoBlanks;
    c[ColTantoGanancia] = formatNumber(row.diferencial, QStringLiteral("####,###.## %"));
    // Only the sign of the gain ratio sets the colour, so a diferencial of -0.1 sets
    // negativeRatio.
    out.negativeRatio = row.diferencial < 0;
    return out;
}

TotalsTexts totalsTexts(const ValuationTotals &totals, DisplayCurrency moneda)
{
    TotalsTexts out;
    const double gain = totals.totalValue - totals.totalCost;
    out.costeInversion = visualizar(totals.totalCost, moneda);
    out.valorActual = visualizar(totals.totalValue, moneda);
    out.beneficio = visualizar(gain, moneda);
    if (totals.totalCost != 0)
        out.tanto = formatNumber(gain / totals.totalCost, QStringLiteral("####,###.## % "));
    // The change is computed in Currency against the previous value, which is already summed as
    // Currency: a value of 1050 against 1000 gives a change of 50.
    const Currency change = Currency::fromDouble(totals.totalValue) - totals.previousValue;
    out.anterior = visualizar(totals.previousValue.toDouble(), moneda) + kTwoBlanks;
    out.actual = visualizar(totals.totalValue, moneda) + kTwoBlanks;
    out.dif = visualizar(change.toDouble(), moneda) + kTwoBlanks;
    // difTanto is the change over the current value times 100, so 50 out of 1050 gives about 4.76;
    // this format adds no percent sign.
    if (totals.totalValue != 0)
        out.difTanto = formatNumber(change.toDouble() / totals.totalValue * 100.0, QStringLiteral("#0.##")) + kTwoBlanks;
    out.changeNegative = change < Currency();
    return out;
}
