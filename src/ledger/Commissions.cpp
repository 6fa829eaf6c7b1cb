#include "ledger/Commissions.h"

#include "text/RegionalNumbers.h"
#include "platform/Database.h"

#include <cmath>

namespace {

std::optional<double> optionalNumber(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// Cents, a half cent rounding away from zero as the grid's format does.
// The amount goes through ten-thousandths first so that a product such as
// 1.005 held as 1.00499999... still counts as the half cent it stands for.
qint64 roundToCents(double amount)
{
    const qint64 tenThousandths = std::llround(amount * 10000.0);
    const qint64 magnitude = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    const qint64 cents = (magnitude + 50) / 100;
    return tenThousandths < 0 ? -cents : cents;
}

// The broker whose rows the scale includes: the first row, in storage
// order and whatever its band, whose name is a broker's name.
std::optional<qint64> includedBroker(Database &db, qint64 broker)
{
    const QVariant code = db.scalar(QStringLiteral(
        "SELECT o.codigo FROM comisiones c JOIN operadores o ON o.NOMBRE = c.NOMBRE COLLATE NOCASE_ES "
        "WHERE c.entidad = ? ORDER BY c.rowid, o.rowid LIMIT 1"),
        {broker});
    if (!code.isValid() || code.isNull())
        return std::nullopt;
    return code.toLongLong();
}

} // namespace

Commissions computeCommissions(Database &db, qint64 broker, double gross)
{
    Commissions out;
    if (broker == 0)
        return out;
    const qint64 included = includedBroker(db, broker).value_or(broker);

    Statement st = db.prepare(QStringLiteral(
        "SELECT NOMBRE, Tanto, minimo FROM comisiones "
        "WHERE (entidad = ? OR entidad = ?) AND desde <= ? AND Hasta >= ? ORDER BY rowid"));
    st.bindInt64(1, broker);
    st.bindInt64(2, included);
    st.bindDouble(3, gross);
    st.bindDouble(4, gross);
    qint64 totalCents = 0;
    while (st.step()) {
        const std::optional<double> rate = optionalNumber(st.value(1));
        const std::optional<double> minimum = optionalNumber(st.value(2));
        // Only a row whose two fields are both zero is no charge; an empty
        // field is not zero.
        if (rate == 0.0 && minimum == 0.0)
            continue;
        if (int(out.concepts.size()) == kCommissionRows)
            break;
        double amount = 0;
        if (rate)
            amount = gross * *rate / 100.0;
        if (minimum && amount < *minimum)
            amount = *minimum;
        const qint64 cents = roundToCents(amount);
        totalCents += cents;
        CommissionConcept c;
        c.name = st.isNull(0) ? QString() : st.text(0);
        c.rate = rate;
        c.minimum = minimum;
        c.amount = double(cents) / 100.0;
        c.runningTotal = double(totalCents) / 100.0;
        out.concepts.push_back(c);
    }
    out.total = double(totalCents) / 100.0;
    return out;
}

std::array<QString, 5> commissionRowTexts(const CommissionConcept &c, CommissionStyle style)
{
    const QString twoBlanks = QStringLiteral("  ");
    std::array<QString, 5> texts;
    texts[0] = c.name + twoBlanks;
    if (style == CommissionStyle::Buy) {
        texts[1] = (c.rate ? formatNumber(*c.rate, QStringLiteral("#0.000")) : QString()) + QStringLiteral(" %");
        texts[2] = (c.minimum ? formatNumber(*c.minimum, QStringLiteral("####0.000")) : QString()) + twoBlanks;
        texts[4] = formatNumber(c.runningTotal, QStringLiteral("####0.00  "));
    } else {
        texts[1] = (c.rate ? numberText(*c.rate) : QString()) + twoBlanks;
        texts[2] = (c.minimum ? numberText(*c.minimum) : QString()) + twoBlanks;
        texts[4] = formatNumber(c.runningTotal, QStringLiteral("#####.## "));
    }
    texts[3] = formatNumber(c.amount, QStringLiteral("###,##0.00  "));
    return texts;
}
