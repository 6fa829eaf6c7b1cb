// The chart's logarithmic scale: the two conversions take the state of the
// main window's "Logaritmica" box from their caller.
#pragma once

// The base-10 logarithm of x while `logarithmic` and x is above 0; otherwise x.
double ToLogScale(double x, bool logarithmic);
// 10 to the power x while `logarithmic`; otherwise x.
double FromLogScale(double x, bool logarithmic);
