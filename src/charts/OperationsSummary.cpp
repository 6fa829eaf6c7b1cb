/*
 * Builds the summary in one pass, appending each description while summing the rows' quantities
 * and totals.
 */
#include "charts/OperationsSummary.h"

#include "text/RegionalNumbers.h"

namespace {

constexpr double kPesetasPerEuro = 166.386;

} // namespace

QString operationsSummaryText(const std::vector<TradeOperation> &rows)
{
    if (rows.empty())
        return QString();
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    double shares = 0;
    double amount = 0;
    for (const TradeOperation &op : rows) {
        text += op.descripcion + crlf;
        shares += op.cantidad;
        amount += op.total;
    }
    text += crlf;
    if (shares > 0) {
        text += QStringLiteral("Quedan ") + plainNumberText(shares) + QStringLiteral(" compradas por ") +
                plainNumberText(amount);
    } else {
        // The gain is the negated net amount, so totals summing to -200 give a gain of 200, shown
        // also at the fixed rate of 166.386 pesetas to the euro.
        const double gain = -amount;
        text += QStringLiteral("Beneficio : ") + plainNumberText(gain) + QStringLiteral("      ") +
                formatNumber(gain * kPesetasPerEuro, QStringLiteral("########")) + QStringLiteral(" Ptas");
    }
    return text;
}
