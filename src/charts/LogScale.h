// The chart's logarithmic scale. Both conversions follow the main window's
// "Logaritmica" box at the moment they run, through Globals::state().logaritmica,
// which the box's click handler keeps in step.
#pragma once

// The base-10 logarithm of x while the box is ticked and x is above 0;
// otherwise x unchanged.
double ToLogScale(double x);
// 10 to the power x while the box is ticked; otherwise x.
double FromLogScale(double x);
