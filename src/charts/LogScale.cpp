/*
 * Converts chart values to and from a base-10 logarithmic scale.
 */
#include "charts/LogScale.h"

#include <cmath>

double ToLogScale(double x, bool logarithmic)
{
    return logarithmic && x > 0 ? std::log10(x) : x;
}

double FromLogScale(double x, bool logarithmic)
{
    return logarithmic ? std::pow(10.0, x) : x;
}
