/*
 * Writes and reads numbers in two forms: a plain one with a decimal point, and a regional one with
 * a decimal comma and points between thousands. The writers reshape generalText's 15-digit
 * C-locale text. The exception is formatNumber, which splits its pattern, rounds with roundDecimal
 * and then assembles prefix, digits and suffix. The readers copy the characters they accept into
 * C-locale text and pass it to parseC, so std::from_chars does the conversion and the process
 * locale plays no part.
 */
#include "text/RegionalNumbers.h"

#include "text/DecimalRounding.h"

#include <cmath>
#include <charconv>

namespace {

// The shortest text of up to 15 significant digits, C locale ("%.15G").
QString generalText(double v)
{
    if (v == 0)
        return QStringLiteral("0"); // also for -0
    char buf[64];
    // With 15 digits, the general format drops trailing zeros and switches to exponent form for
    // very large or very small values. toUpper turns "1e+20" into "1E+20".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return QString::fromLatin1(buf, int(res.ptr - buf)).toUpper();
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Example: "1234567" (n 7) gets a point before index 1 and index 4, giving "1.234.567".
QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

// Parses a number text with a decimal point exactly as written, whatever the
// process locale is; false when not all of it is taken or it does not fit.
bool parseC(QByteArray text, double *out)
{
    // The sign is removed first because std::from_chars does not accept a leading '+'.
    bool negative = false;
    if (text.startsWith('+') || text.startsWith('-')) {
        negative = text.startsWith('-');
        text.remove(0, 1);
    }
    if (text.isEmpty())
        return false;
    double v = 0;
    const auto res = std::from_chars(text.constData(), text.constData() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.constData() + text.size() || !std::isfinite(v))
        return false;
    *out = negative ? -v : v;
    return true;
}

} // namespace

QString plainNumberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    QString s = generalText(v);
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    // Example: 0.25 goes "0.25" → ".25" → " .25", and -0.5 gives "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + s;
}

QString plainIntegerText(qint64 v)
{
    return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v);
}

QString numberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    QString s = generalText(v);
    // Only the decimal point changes; an exponent such as "1E+20" stays as it is.
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString integerText(qint64 v) { return QString::number(v); }

QString formatNumber(double v, const QString &pattern)
{
    if (pattern.isEmpty())
        return numberText(v);

    // Split the pattern into literal text before the digits, the digit
    // placeholders themselves, and literal text after them.
    QString prefix, body, suffix;
    bool percent = false;
    int stage = 0; // 0 prefix, 1 body, 2 suffix
    // Example: "###,##0.00  " puts "###,##0.00" in body and the two blanks in suffix. A ',' before
    // any digit placeholder is literal prefix text.
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        QString literal;
        if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size())
                literal = pattern[++i];
        } else if (c == QLatin1Char('"')) {
            const int close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const int end = close < 0 ? pattern.size() : close;
            literal = pattern.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') ||
                   (c == QLatin1Char(',') && stage == 1)) {
            if (stage == 0)
                stage = 1;
            if (stage == 1) {
                body += c;
                continue;
            }
            literal = c; // a placeholder after the literal tail is copied
        } else {
            if (c == QLatin1Char('%'))
                percent = true;
            literal = c;
        }
        // The first literal after the body ends it. Any placeholders after that point go to the
        // suffix as text.
        if (stage == 1)
            stage = 2;
        (stage == 0 ? prefix : suffix) += literal;
    }

    const int pointAt = body.indexOf(QLatin1Char('.'));
    const QString intPart = pointAt < 0 ? body : body.left(pointAt);
    const QString fracPart = pointAt < 0 ? QString() : body.mid(pointAt + 1);

    // minInt counts placeholders from the first '0' onward: "#,##0" gives 1 and "000" gives 3.
    // With no '0' the integer part may be empty, as in formatNumber(0, "###,###,###") → "".
    int minInt = 0;
    const int firstZero = intPart.indexOf(QLatin1Char('0'));
    if (firstZero >= 0)
        for (int k = firstZero; k < intPart.size(); ++k)
            minInt += intPart[k] == QLatin1Char('#') || intPart[k] == QLatin1Char('0');
    bool grouping = false;
    {
        const int comma = intPart.indexOf(QLatin1Char(','));
        if (comma > 0) {
            const QString left = intPart.left(comma);
            const QString right = intPart.mid(comma + 1);
            auto hasDigit = [](const QString &s) {
                return s.contains(QLatin1Char('#')) || s.contains(QLatin1Char('0'));
            };
            // Grouping needs a digit placeholder on both sides of the first comma in the integer
            // part.
            grouping = hasDigit(left) && hasDigit(right);
        }
    }
    int places = 0, minPlaces = 0;
    // places counts every fraction placeholder, and minPlaces stops at the last '0'. ".0#" gives 2
    // and 1, so 1.5 shows "1,5" and 1.25 shows "1,25".
    for (int k = 0; k < fracPart.size(); ++k) {
        if (fracPart[k] == QLatin1Char('#') || fracPart[k] == QLatin1Char('0')) {
            ++places;
            if (fracPart[k] == QLatin1Char('0'))
                minPlaces = places;
        }
    }

    // The percent scaling happens before rounding: 0.125 with "0%" rounds 12.5 away from zero to
    // "13%".
    const RoundedDecimal r = roundDecimal(percent ? v * 100 : v, places, Rounding::HalfAwayFromZero);
    if (!r.valid)
        return QString();
    QString integer = r.integerDigits;
    if (integer.size() < minInt)
        integer.prepend(QString(minInt - integer.size(), QLatin1Char('0')));
    if (grouping)
        integer = groupThousands(integer);
    QString fraction = r.fractionDigits;
    while (fraction.size() > minPlaces && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    // The minus sign goes ahead of the literal prefix.
    QString out = r.negative ? QStringLiteral("-") : QString();
    out += prefix + integer;
    if (pointAt >= 0)
        out += QLatin1Char(',') + fraction;
    return out + suffix;
}

double SafeCDbl(const QString &text) { return readRegionalNumber(text).value_or(0); }

std::optional<double> readRegionalNumber(const QString &text)
{
    const QString s = text.trimmed();
    int i = 0;
    const int n = s.size();
    QByteArray c; // the same number in C-locale form
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        c += s[i++].toLatin1();

    // Integer part: digits, with points between thousands in their places.
    int groupDigits = -1; // digits since the last point, -1 before any point
    int intDigits = 0;
    for (; i < n; ++i) {
        if (isDigit(s[i])) {
            c += s[i].toLatin1();
            ++intDigits;
            if (groupDigits >= 0)
                ++groupDigits;
        } else if (s[i] == QLatin1Char('.')) {
            if (intDigits == 0 || (groupDigits >= 0 && groupDigits != 3))
                return std::nullopt;
            if (groupDigits < 0 && intDigits > 3)
                return std::nullopt;
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (groupDigits >= 0 && groupDigits != 3)
        return std::nullopt;
    int fracDigits = 0;
    if (i < n && s[i] == QLatin1Char(',')) {
        c += '.';
        for (++i; i < n && isDigit(s[i]); ++i, ++fracDigits)
            c += s[i].toLatin1();
    }
    // This refuses "", "," and "-". ",5" passes and reads as 0.5.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        c += 'e';
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            c += s[i++].toLatin1();
        int expDigits = 0;
        for (; i < n && isDigit(s[i]); ++i, ++expDigits)
            c += s[i].toLatin1();
        if (expDigits == 0)
            return std::nullopt;
    }
    // Anything left after the number refuses the whole text, "12abc" included.
    if (i != n)
        return std::nullopt;
    double v = 0;
    // parseC refuses values outside the range of a double, such as 1e400.
    if (!parseC(c, &v))
        return std::nullopt;
    return v;
}

double SafeVal(const QString &text)
{
    // Blanks, tabs and line feeds count for nothing anywhere in the text.
    QString s;
    s.reserve(text.size());
    // These characters are removed before reading, so "1 234" reads as 1234. Other whitespace,
    // such as a carriage return, stops the number.
    for (QChar ch : text)
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t') && ch != QLatin1Char('\n'))
            s += ch;

    int i = 0;
    const int n = s.size();
    QByteArray c;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        c += s[i++].toLatin1();
    int digits = 0;
    for (; i < n && isDigit(s[i]); ++i, ++digits)
        c += s[i].toLatin1();
    if (i < n && s[i] == QLatin1Char('.')) {
        c += '.';
        for (++i; i < n && isDigit(s[i]); ++i, ++digits)
            c += s[i].toLatin1();
    }
    // With no digit, as in ".", "-" or "abc", the result is 0.
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                  s[i] == QLatin1Char('D'))) {
        int j = i + 1;
        QByteArray e = "e";
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            e += s[j++].toLatin1();
        int expDigits = 0;
        for (; j < n && isDigit(s[j]); ++j, ++expDigits)
            e += s[j].toLatin1();
        // Example: "2e5x" reads as 200000, while "2e" and "2e+" keep only the 2. 'd' also marks an
        // exponent: "1d3" reads as 1000.
        if (expDigits > 0)
            c += e;
    }
    double v = 0;
    // A number outside the range of a double gives 0.
    return parseC(c, &v) ? v : 0;
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 kilo = 1024, mega = 1024 * kilo;
    const auto count = [](qint64 n) { return formatNumber(double(n), QStringLiteral("###,###,###,##0")); };
    // Only exact multiples count: 1536 gives "1.536 bytes". Zero passes the first test and gives
    // "0 MB".
    if (bytes % mega == 0)
        return count(bytes / mega) + QStringLiteral(" MB");
    if (bytes % kilo == 0)
        return count(bytes / kilo) + QStringLiteral(" KB");
    return count(bytes) + QStringLiteral(" bytes");
}
