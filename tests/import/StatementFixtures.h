// Lines of the bank's listings for the statement import tests, built word by
// word so that their word counts are plain to see.
#pragma once

#include <QString>
#include <QStringList>

namespace statement_lines {

inline const QString kSclHeader = QStringLiteral(
    "Fecha operación   Descripción   Títulos   Importe nominal   Precio     Moneda   Importe efectivo   Gastos    "
    "Importe líquido");
inline const QString kTxtHeader = QStringLiteral(
    "Fecha operación Tipo operación Títulos Moneda Importe efectivo Gastos Importe líquido Observaciones");

// An 88-word statement line: the date, a description of 81 words (the first
// is the keyword) written with single and multiple blanks, then quantity,
// price, currency, gross, charges and net.
inline QString sclLine(const QString &date, const QString &keyword, const QString &quantity, const QString &price,
                       const QString &gross, const QString &net, int descriptionWords = 81)
{
    QString line = date + QStringLiteral("   ") + keyword;
    for (int i = 2; i <= descriptionWords; ++i)
        line += (i % 3 == 0 ? QStringLiteral("    ") : QStringLiteral(" ")) + QStringLiteral("d%1").arg(i);
    return line + QStringLiteral("   ") + quantity + QStringLiteral("  ") + price + QStringLiteral(" EUR ") + gross +
           QStringLiteral("  0,00   ") + net + QStringLiteral("   ");
}

// The description an 88-word line gives: its 81 words joined by single blanks.
inline QString sclDescription(const QString &keyword, int descriptionWords = 81)
{
    QStringList words{keyword};
    for (int i = 2; i <= descriptionWords; ++i)
        words << QStringLiteral("d%1").arg(i);
    return words.join(QLatin1Char(' '));
}

} // namespace statement_lines
