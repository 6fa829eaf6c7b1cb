// The four technical indicators of the lower chart panel, computed point by
// point as the chart is filled and written as that panel's sets: MACD (line
// and signal), RSI (with reference lines at 30 and 70), momentum over 14
// points, and the stochastic (%K, reference lines at 20 and 80, %D). The
// averagers and rings live here from one drawing to the next and start
// afresh at point 1.
#pragma once

#include "charts/MovingAverage.h"

#include <array>

class ChartPanel;

class Indicators {
public:
    // Slots of the momentum history, of which 0 to 14 are used.
    using MomentumHistory = std::array<double, 41>;

    // a: the faster average, b: the slower one; the signal is the 7-point
    // exponential average of a - b.
    void grafica_macd(ChartPanel &panel, double a, double b, double i);
    // On the day's change in percent, with 14-point exponential averages of
    // gains and losses.
    void grafica_rsi(ChartPanel &panel, double Dif, double i);
    // The close against the one n points back; `history` and `n` belong to
    // the caller, who raises n after each call while it is below 14.
    void grafica_momentum(ChartPanel &panel, double close, double n, double i, MomentumHistory &history);
    // H and L: the highest high and lowest low of the last 5 points.
    void grafica_stocastico(ChartPanel &panel, double close, double H, double L, double i);

    // The same indicators' values at point i, for a caller that stores many
    // points at once: MACD's line and signal, the RSI, the momentum, and the
    // stochastic's %K and %D. The reference lines are constants.
    std::array<double, 2> macdPoint(double a, double b, double i);
    double rsiPoint(double Dif, double i);
    static double momentumPoint(double close, double n, MomentumHistory &history);
    std::array<double, 2> stochasticPoint(double close, double H, double L, double i);

private:
    MovingAverage signal_;
    MovingAverage gains_;
    MovingAverage losses_;
    std::array<double, 4> closeMinusLow_{};  // slots 1 to 3
    std::array<double, 4> highMinusLow_{};
    int ring_ = 0;
};
