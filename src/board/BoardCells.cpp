/*
 * Turns one BoardRow into the board's display texts and colours. boardCells formats each optional
 * amount through helpers that give an empty text when the value is missing, and takes the arrow
 * and its colour from boardArrow. boardRowColor alternates the back colour by the row number's
 * parity.
 */
#include "board/BoardCells.h"

#include "core/CompanyLookup.h"
#include "text/Colors.h"
#include "text/DecimalRounding.h"
#include "text/RegionalNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

// |d| x 100 rounded half to even and capped at 255: d = -1.234 gives 123.4, so 123; d = 3 gives
// 300, so 255; d = 0.004 gives 0.4, so 0, and a tiny rise is drawn in black.
int shade(double d) { return int(std::min(255.0, roundHalfEven(std::abs(d) * 100.0, 0))); }

QString amount(const std::optional<double> &v, const QString &suffix)
{
    // A missing value gives an empty text without the suffix, so an empty cell shows no trailing
    // blanks.
    return v ? visualizar(*v) + suffix : QString();
}

QString whole(const std::optional<double> &v)
{
    // Volumes and cash amounts are shown as whole numbers, followed by four blanks.
    return v ? formatNumber(*v, QStringLiteral("###,###,###")) + QStringLiteral("    ") : QString();
}

} // namespace

QString boardArrowUp() { return QStringLiteral("\u25B2"); }
QString boardArrowFlat() { return QStringLiteral("\u25AC"); }
QString boardArrowDown() { return QStringLiteral("\u25BC"); }

BoardArrow boardArrow(std::optional<double> dif)
{
    if (!dif)
        return {QString(), QColor(0, 0, 0)};
    const double d = *dif;
    if (d > 0)
        return {boardArrowUp(), QColor(0, shade(d), 0)};
    if (d < 0)
        return {boardArrowDown(), QColor(shade(d), 0, 0)};
    return {boardArrowFlat(), QColor(0, 0, 0)};
}

QString visualizar(double amount) { return formatNumber(amount, QStringLiteral("###,###,##0.00 ")); }

BoardCells boardCells(const BoardRow &row, bool companyTab)
{
    BoardCells c;
    c.code = row.valor;
    // On the company tab the rows are the days of one company, so the date tells them apart. In
    // interval mode fecha is null, and its text is empty.
    const QString detail = companyTab ? row.fecha.toString(QStringLiteral("dd/MM/yyyy")) : CompanyAbbrev3(row.valor);
    c.valor = QStringLiteral("  ") + CompanyAbbrev11(row.valor) + QStringLiteral(" (") + detail + QStringLiteral(") ");
    c.arrow = boardArrow(row.dif);
    const QString two = QStringLiteral("  ");
    c.anterior = amount(row.anterior, two);
    c.ultimo = amount(row.ultimo, two);
    // Unlike the other cells, this one keeps "% " even when the change is empty.
    c.dif = (row.dif ? formatNumber(*row.dif, QStringLiteral("#0.00")) : QString()) + QStringLiteral("% ");
    c.volumen = whole(row.volumen);
    c.maximo = amount(row.maximo, two);
    c.minimo = amount(row.minimo, two);
    c.efectivo = whole(row.efect);
    return c;
}

QColor boardRowColor(int row) { return colorFromNumber(row % 2 == 0 ? 0xC0FFC0 : 0xC0FFFF); }
