/*
 * Spanish month and weekday names, and a date formatter built on them. The name functions index
 * fixed lower-case tables, with 1 for January and 1 for Monday as QDate::dayOfWeek counts. They
 * give an empty string outside that range. formatDate scans its pattern in runs of one letter,
 * case ignored, and replaces runs of d, m and y with parts of the date. It copies every other run
 * as it stands.
 */
#include "text/SpanishDates.h"

#include <array>
#include <cmath>

namespace {

const std::array<const char *, 12> kMonths = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                              "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const std::array<const char *, 12> kMonthAbbr = {"ene", "feb", "mar", "abr", "may", "jun",
                                                 "jul", "ago", "sep", "oct", "nov", "dic"};
const std::array<const char *, 7> kDays = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
const std::array<const char *, 7> kDayAbbr = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};

// Pads to two digits: 7 → "07".
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QString monthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonths[size_t(month - 1)]) : QString();
}

QString monthAbbreviation(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonthAbbr[size_t(month - 1)]) : QString();
}

QString dayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(kDays[size_t(dayOfWeek - 1)]) : QString();
}

QString dayAbbreviation(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(kDayAbbr[size_t(dayOfWeek - 1)]) : QString();
}

QString SpanishMonthName(double month)
{
    // Only whole numbers from 1 to 12 pass; 3.5, 0 and NaN give an empty string. The first letter
    // is then upper-cased: 3 gives "Marzo".
    if (month != std::floor(month) || month < 1 || month > 12)
        return QString();
    QString name = monthName(int(month));
    name[0] = name[0].toUpper();
    return name;
}

QString formatDate(const QDate &date, const QString &pattern)
{
    if (!date.isValid())
        return QString();
    QString out;
    const int n = pattern.size();
    for (int i = 0; i < n;) {
        const QChar c = pattern[i].toLower();
        // Example: "dd/mm/yyyy" splits into "dd", "/", "mm", "/", "yyyy". A run of five or more d
        // is cut to four, and the rest starts a new run: "ddddd" gives the day name followed by
        // the day number.
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d')) {
            switch (run) {
            case 1: out += QString::number(date.day()); break;
            case 2: out += two(date.day()); break;
            case 3: out += dayAbbreviation(date.dayOfWeek()); break;
            default: out += dayName(date.dayOfWeek()); run = 4; break;
            }
        } else if (c == QLatin1Char('m')) {
            switch (run) {
            case 1: out += QString::number(date.month()); break;
            case 2: out += two(date.month()); break;
            case 3: out += monthAbbreviation(date.month()); break;
            default: out += monthName(date.month()); run = 4; break;
            }
        } else if (c == QLatin1Char('y') && run >= 2) {
            if (run >= 4) {
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
                run = 4;
            } else {
                // Only the last two digits are kept: 2005 → "05".
                out += two(date.year() % 100);
                run = 2;
            }
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

// Lower-case "mm" means the month here, so day and month come out with two digits and the year
// with four.
QString shortDateText(const QDate &date) { return formatDate(date, QStringLiteral("dd/mm/yyyy")); }
