/*
 * Computes each indicator's value at point i from running state kept in this object and writes it
 * into the lower panel as numbered sets at that point. Each grafica_ method sets the panel's set
 * count and current point, asks the matching Point method for the values, and writes each one
 * through put. Point 1 resets the averagers and the stochastic ring, so a drawing must feed its
 * points in order starting from 1.
 */
#include "charts/Indicators.h"

#include "charts/ChartPanel.h"

#include <cmath>
#include <stdexcept>

namespace {

// The set is chosen first, so the value lands in that set at the panel's current point.
void put(ChartPanel &panel, double set, double value)
{
    panel.ThisSet(set);
    panel.Graphdata(value);
}

} // namespace

void Indicators::grafica_macd(ChartPanel &panel, double a, double b, double i)
{
    panel.NumSets(2);
    panel.ThisPoint(i);
    const auto [line, signal] = macdPoint(a, b, i);
    put(panel, 1, line);
    put(panel, 2, signal);
}

std::array<double, 2> Indicators::macdPoint(double a, double b, double i)
{
    const double line = a - b;
    // Resetting at point 1 keeps the previous drawing's average out of the new signal.
    if (i == 1)
        signal_ = MovingAverage();
    return {line, signal_.next(line, 7, AverageRule::Exponential)};
}

void Indicators::grafica_rsi(ChartPanel &panel, double Dif, double i)
{
    const double rsi = rsiPoint(Dif, i);
    panel.NumSets(3);
    panel.ThisPoint(i);
    put(panel, 1, rsi);
    put(panel, 2, 30);
    put(panel, 3, 70);
}

double Indicators::rsiPoint(double Dif, double i)
{
    if (i == 1) {
        gains_ = MovingAverage();
        losses_ = MovingAverage();
    }
    const double gain = gains_.next(Dif >= 0 ? Dif : 0, 14, AverageRule::Exponential);
    double loss = losses_.next(Dif < 0 ? -Dif : 0, 14, AverageRule::Exponential);
    // With no losses averaged, the ratio uses 1 in their place: a gain of 2 and a loss of 0 give
    // 100 - 100 / 3, about 66.7.
    if (loss == 0)
        loss = 1;
    return 100 - 100 / (1 + gain / loss);
}

void Indicators::grafica_momentum(ChartPanel &panel, double close, double n, double i, MomentumHistory &history)
{
    const double momentum = momentumPoint(close, n, history);
    panel.NumSets(1);
    panel.ThisPoint(i);
    put(panel, 1, momentum);
}

double Indicators::momentumPoint(double close, double n, MomentumHistory &history)
{
    const double back = std::nearbyint(n);
    // n is rounded to the nearest whole number, and anything outside 0 to 40 throws before the
    // history is touched.
    if (!(back >= 0 && back < double(history.size())))
        throw std::out_of_range("momentum: no such slot");
    const int k0 = int(back);
    // Each slot moves up one, so with n fixed, slot k holds the close from k calls back; n of 0
    // always gives 0.
    for (int k = k0; k >= 1; --k)
        history[k] = history[k - 1];
    history[0] = close;
    return close - history[k0];
}

void Indicators::grafica_stocastico(ChartPanel &panel, double close, double H, double L, double i)
{
    panel.NumSets(4);
    const auto [k, d] = stochasticPoint(close, H, L, i);
    panel.ThisPoint(i);
    put(panel, 1, k);
    put(panel, 2, 20);
    put(panel, 3, 80);
    put(panel, 4, d);
}

std::array<double, 2> Indicators::stochasticPoint(double close, double H, double L, double i)
{
    if (i == 1) {
        closeMinusLow_.fill(0);
        highMinusLow_.fill(0);
        ring_ = 0;
    }
    // ring_ cycles through 1, 2, 3, so the slots hold the last three points; slots not yet filled
    // stay 0.
    ring_ = (ring_ % 3) + 1;
    closeMinusLow_[ring_] = close - L;
    highMinusLow_[ring_] = H - L;
    double d = 0;
    const double spread = highMinusLow_[1] + highMinusLow_[2] + highMinusLow_[3];
    // %D is 0 when the last three spreads sum to 0; %K is likewise 0 when H equals L.
    if (spread != 0)
        d = (closeMinusLow_[1] + closeMinusLow_[2] + closeMinusLow_[3]) / spread * 100;
    double k = 0;
    if (H != L)
        k = (close - L) / (H - L) * 100;
    return {k, d};
}
