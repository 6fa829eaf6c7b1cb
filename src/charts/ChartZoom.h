// The zoom ladder of the chart: the number of newest trading days drawn (0
// for all of them) steps through 5, 15, 50, 100, 200 and all. "-" shows more
// days and stays at all; "+" shows fewer and stays at 5. A value off the
// ladder (one stored earlier) goes to all with "-" and to 5 with "+".
#pragma once

#include <QtGlobal>

qint64 moreDays(qint64 days);   // Lupa_Mas, "-"
qint64 fewerDays(qint64 days);  // Lupa_menos, "+"
