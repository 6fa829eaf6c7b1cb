#include "charts/ChartZoom.h"

qint64 moreDays(qint64 days)
{
    switch (days) {
    case 5: return 15;
    case 15: return 50;
    case 50: return 100;
    case 100: return 200;
    default: return 0; // all days, from 200, from all and from any value off the ladder
    }
}

qint64 fewerDays(qint64 days)
{
    switch (days) {
    case 0: return 200;
    case 200: return 100;
    case 100: return 50;
    case 50: return 15;
    default: return 5; // from 15, from 5 and from any value off the ladder
    }
}
