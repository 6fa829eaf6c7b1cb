#include "ledger/Commissions.h"

#include "text/RegionalNumbers.h"
#include "platform/Database.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

std::optional<double> optionalNumber(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// A number as the decimal it was typed or stored as: digits x 10^exponent,
// from the shortest text that reads back as the same double (so 801.98 is
// 80198 x 10^-2, not the binary fraction nearest to it).
struct Decimal {
    quint64 digits = 0;
    int exponent = 0;
    bool negative = false;
};

Decimal decimalOf(double v)
{
    if (!std::isfinite(v))
        throw std::overflow_error("commission figure out of range");
    Decimal d;
    d.negative = v < 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const char *p = buf;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        d.digits = d.digits * 10 + quint64(*p - '0');
        fractionDigits += inFraction ? 1 : 0;
    }
    int exponent = 0;
    if (p < res.ptr)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exponent);
    d.exponent = exponent - fractionDigits;
    return d;
}

// a x b x 10^shift rounded once to a whole number, a half rounding away
// from zero as the grid's format rounds. The product of the two decimals is
// exact (at most 17 digits each), so 2.00495 never passes for 2.005 and
// 1.005 never for 1.00499999...
qint64 roundedProduct(const Decimal &a, const Decimal &b, int shift)
{
    using Wide = unsigned __int128;
    const Wide product = Wide(a.digits) * Wide(b.digits);
    const int exponent = a.exponent + b.exponent + shift;
    Wide whole = 0;
    if (exponent >= 0) {
        whole = product;
        for (int i = 0; i < exponent && whole != 0; ++i) {
            if (whole > Wide(std::numeric_limits<qint64>::max()) / 10)
                throw std::overflow_error("commission out of range");
            whole *= 10;
        }
    } else if (exponent >= -38) {
        Wide divisor = 1;
        for (int i = 0; i < -exponent; ++i)
            divisor *= 10;
        whole = product / divisor;
        if (2 * (product % divisor) >= divisor)
            ++whole;
    } // else: a product below 10^34 scaled by 10^-39 or less is no half
    if (whole > Wide(std::numeric_limits<qint64>::max()))
        throw std::overflow_error("commission out of range");
    const qint64 magnitude = qint64(whole);
    return a.negative != b.negative ? -magnitude : magnitude;
}

// The cents of gross x rate %, and of a stored minimum, each rounded once.
qint64 rateCents(double gross, double rate) { return roundedProduct(decimalOf(gross), decimalOf(rate), 0); }
qint64 minimumCents(double minimum) { return roundedProduct(decimalOf(minimum), Decimal{1, 0, false}, 2); }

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
        // The amount is the rate's share of the gross, raised to the minimum;
        // rounding keeps order, so raising the rounded share to the rounded
        // minimum gives the amount rounded once.
        qint64 cents = 0;
        if (rate)
            cents = rateCents(gross, *rate);
        if (minimum)
            cents = std::max(cents, minimumCents(*minimum));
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
