// Numbers as the program writes and reads them. The regional settings are
// always the Spanish ones (decimal comma, a point between thousands) whatever
// the machine's locale is; QLocale is not used, since it does not group
// four-digit numbers in Spanish.
#pragma once

#include <QString>
#include <concepts>
#include <optional>

// Plain number text: the form joined into SQL text, criteria, captions and
// progress lines. A blank before a number that is not negative, a minus sign
// before a negative one, a decimal point, no grouping, at most 15
// significant digits, no zero before the point between -1 and 1:
// 3 -> " 3", -2.5 -> "-2.5", 0.25 -> " .25", 1e20 -> " 1E+20".
QString plainNumberText(double v);
QString plainIntegerText(qint64 v);
template <std::integral T>
QString plainNumberText(T v) { return plainIntegerText(qint64(v)); }

// The full text of a number under the regional settings: decimal comma, no
// grouping, at most 15 significant digits, no leading blank:
// 12.5 -> "12,5", 0.5 -> "0,5", 3765 -> "3765".
QString numberText(double v);
QString integerText(qint64 v);
template <std::integral T>
QString numberText(T v) { return integerText(qint64(v)); }

// Applies a format pattern of digit placeholders: "#" a digit shown only when
// significant, "0" a digit always shown, "," grouping by thousands (shown as
// "."), "." the decimal separator (shown as "," and written even when no
// decimal follows), "%" multiplies by 100 and is written as it stands; a
// character after "\" and text between double quotes are copied, and so is
// any other character. Halves round away from zero; a value that rounds to
// zero carries no minus sign. An empty pattern gives numberText.
//   formatNumber(1234.5, "###,##0.00  ") -> "1.234,50  "
//   formatNumber(0, "###,###,###")       -> ""
//   formatNumber(12, "#####.## ")        -> "12, "
QString formatNumber(double v, const QString &pattern);

// A number of bytes as a user reads it: whole megabytes or kilobytes where
// it is one, grouped by thousands: 16777216 -> "16 MB", 2048 -> "2 KB",
// 1500 -> "1.500 bytes".
QString sizeText(qint64 bytes);

// The regional reading: the text as a number with a decimal comma and points
// between thousands (each point followed by exactly three digits), an
// optional sign and exponent, blanks around it; 0 for anything else, the
// empty text included. "12,5" -> 12.5, "1.234,5" -> 1234.5, "12abc" -> 0.
double SafeCDbl(const QString &text);
// The same reading, telling a number from text that is none: empty for
// anything SafeCDbl reads as 0 without a zero in it ("", "abc", "60.5",
// "1e400"), so a typed "0" and a typo can be told apart.
std::optional<double> readRegionalNumber(const QString &text);

// The plain reading: the number at the start of the text with a decimal
// point; blanks, tabs and line feeds are skipped wherever they are, reading
// stops at the first character that cannot continue the number; 0 when the
// text does not start with a number or the number does not fit.
// "12abc" -> 12, " 1 234.5x" -> 1234.5, "1,5" -> 1.
double SafeVal(const QString &text);
