#include "text/DecimalRounding.h"

#include <cmath>
#include <charconv>
#include <cstdlib>

RoundedDecimal roundDecimal(double v, int places, Rounding mode)
{
    RoundedDecimal r;
    if (!std::isfinite(v))
        return r;
    r.valid = true;
    if (places < 0)
        places = 0;

    // 15 significant digits: d.dddddddddddddde±x
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
    *res.ptr = 0;
    QString digits;
    int i = 0;
    for (; buf[i] && buf[i] != 'e'; ++i)
        if (buf[i] >= '0' && buf[i] <= '9')
            digits += QLatin1Char(buf[i]);
    const int exponent = std::atoi(buf + i + 1);
    int point = exponent + 1; // digits before the decimal point
    if (v == 0)
        point = 1;

    const int keep = point + places; // digits kept
    QString kept;
    bool up = false;
    if (keep <= 0) {
        // Every digit falls beyond the last place.
        if (keep == 0 && !digits.isEmpty()) {
            const QChar first = digits[0];
            bool restNonZero = false;
            for (int k = 1; k < digits.size(); ++k)
                restNonZero = restNonZero || digits[k] != QLatin1Char('0');
            if (first > QLatin1Char('5'))
                up = true;
            else if (first == QLatin1Char('5'))
                up = mode == Rounding::HalfAwayFromZero || restNonZero; // kept digit 0 is even
        }
        kept = QString();
    } else if (keep >= digits.size()) {
        kept = digits + QString(keep - digits.size(), QLatin1Char('0'));
    } else {
        kept = digits.left(keep);
        const QChar first = digits[keep];
        bool restNonZero = false;
        for (int k = keep + 1; k < digits.size(); ++k)
            restNonZero = restNonZero || digits[k] != QLatin1Char('0');
        if (first > QLatin1Char('5')) {
            up = true;
        } else if (first == QLatin1Char('5')) {
            if (mode == Rounding::HalfAwayFromZero || restNonZero)
                up = true;
            else
                up = (kept.back().digitValue() % 2) == 1;
        }
    }

    // The kept digits as a fixed string of (integer part + places) digits.
    int intLen = point;
    if (keep <= 0) {
        kept = QString(places, QLatin1Char('0'));
        intLen = 0;
    } else if (point < 0) {
        kept = QString(-point, QLatin1Char('0')) + kept;
        intLen = 0;
    }
    if (up) {
        int k = kept.size() - 1;
        while (k >= 0 && kept[k] == QLatin1Char('9')) {
            kept[k] = QLatin1Char('0');
            --k;
        }
        if (k >= 0) {
            kept[k] = QChar(kept[k].unicode() + 1);
        } else {
            kept.prepend(QLatin1Char('1'));
            ++intLen;
        }
    }
    QString integer = kept.left(intLen);
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    r.integerDigits = integer;
    r.fractionDigits = kept.mid(intLen);
    bool zero = integer.isEmpty();
    for (QChar c : r.fractionDigits)
        zero = zero && c == QLatin1Char('0');
    r.negative = v < 0 && !zero;
    return r;
}

namespace {
double toDouble(const RoundedDecimal &r)
{
    if (!r.valid)
        return std::nan("");
    QString s = (r.negative ? QStringLiteral("-") : QString()) +
                (r.integerDigits.isEmpty() ? QStringLiteral("0") : r.integerDigits);
    if (!r.fractionDigits.isEmpty())
        s += QLatin1Char('.') + r.fractionDigits;
    const QByteArray text = s.toLatin1();
    double out = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), out);
    return out;
}
} // namespace

double roundHalfEven(double v, int places)
{
    if (!std::isfinite(v))
        return v;
    return toDouble(roundDecimal(v, places, Rounding::HalfToEven));
}

double roundHalfAwayFromZero(double v, int places)
{
    if (!std::isfinite(v))
        return v;
    return toDouble(roundDecimal(v, places, Rounding::HalfAwayFromZero));
}
