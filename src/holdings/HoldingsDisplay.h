// The texts of the holdings grid, its totals and the day's change panel,
// in euros or pesetas. The report is written from these same texts.
#pragma once

#include "holdings/HoldingsValuation.h"

#include <QString>
#include <array>
#include <optional>

inline constexpr double PesetasPerEuro = 166.386;

enum class DisplayCurrency { Euros, Pesetas };

// visualizar: "###,###,###.00 " in euros; pesetas, whole, "###,###,###,### ".
QString visualizar(double euros, DisplayCurrency moneda);

// The eleven columns of a grid row, left to right.
enum GridColumn {
    ColFechaCompra, ColDias, ColTitulos, ColValor, ColTantoTolvena, ColPrecioCompra, ColUltimo,
    ColCosteInversion, ColValorActual, ColBeneficio, ColTantoGanancia, GridColumnCount
};

struct GridRowTexts {
    std::array<QString, GridColumnCount> cells;
    bool negativeRatio = false; // the gain-ratio cell is red
};

// The texts of one row. `companyName` is the company's short name; `today`
// the computer's date, for the days held. The share of the portfolio is
// written only when the total cost and the total value are both non-zero.
GridRowTexts gridRowTexts(const ValuedHolding &row, const ValuationTotals &totals, const QString &companyName,
                          const QDate &today, DisplayCurrency moneda);

// The totals under the grid and the panel "Valor Tolvena". A text left
// empty has no meaning for this portfolio: the gain ratio without a cost,
// the change in percent without a value.
struct TotalsTexts {
    QString costeInversion; // Label1(1300)
    QString valorActual;    // Label1(1400)
    QString beneficio;      // Label1(800)
    QString tanto;          // Label1(700)
    QString anterior;       // TolvenaLabel(0)
    QString actual;         // TolvenaLabel(1)
    QString dif;            // TolvenaDif
    QString difTanto;       // TolvenaTanto
    bool changeNegative = false; // "Dif" in red, else green
};
TotalsTexts totalsTexts(const ValuationTotals &totals, DisplayCurrency moneda);
