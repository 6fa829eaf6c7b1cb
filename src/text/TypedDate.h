// Dates as the user types them, read day first as the regional settings
// write them.
#pragma once

#include <QDate>
#include <QString>

// "9/1/06", "09/01/2006", "9-1-2006" and "9.1.06" are all 9 January 2006.
// Two-digit years 30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029.
// Anything else, an impossible day included, gives an invalid date.
QDate readTypedDate(const QString &text);
