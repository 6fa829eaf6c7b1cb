// Dates in the Spanish regional settings, whatever the machine's locale is:
// day and month names, and the old date format patterns.
#pragma once

#include <QDate>
#include <QString>

// "Enero" ... "Diciembre" for 1 to 12; "" for any other value (2.5 too).
QString SpanishMonthName(double month);
// Lower-case names as dates are written: "enero", "jueves"; "" out of range.
QString monthName(int month);
QString monthAbbreviation(int month);    // "ene" ... "dic"
QString dayName(int dayOfWeek);          // 1 "lunes" ... 7 "domingo" (QDate::dayOfWeek)
QString dayAbbreviation(int dayOfWeek);  // "lun" ... "dom"

// Applies a date pattern whose codes ignore letter case: d, dd, ddd, dddd
// (day, two-digit day, weekday abbreviation and name), m, mm, mmm, mmmm
// (month, two-digit month, abbreviation, name), yy, yyyy (year); every other
// character, "/" included, is copied as it stands. An invalid date gives "".
//   formatDate(QDate(2006, 1, 5), "dddd, d") -> "jueves, 5"
//   formatDate(QDate(2006, 1, 5), "mm-dd-yy") -> "01-05-06"
QString formatDate(const QDate &date, const QString &pattern);

// The regional short date, "dd/mm/yyyy".
QString shortDateText(const QDate &date);
