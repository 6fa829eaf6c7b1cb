#include "core/LogScale.h"

#include "core/Globals.h"

#include <cmath>

double ToLogScale(double x)
{
    return Globals::state().logaritmica && x > 0 ? std::log10(x) : x;
}

double FromLogScale(double x)
{
    return Globals::state().logaritmica ? std::pow(10.0, x) : x;
}
