#include "charts/ChartDrawing.h"

#include "charts/ChartPanels.h"
#include "charts/ChartScale.h"
#include "charts/MovingAverage.h"
#include "charts/RollingExtremes.h"
#include "charts/QuoteSeriesLoader.h"
#include "charts/QuoteSeries.h"
#include "core/CompanyLookup.h"
#include "charts/Indicators.h"
#include "charts/LogScale.h"
#include "core/Globals.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"

#include <cmath>

namespace {

// The lowest low starts above any price so that the first point sets it.
constexpr double kNoLow = 1E16;

// The price sets a point fills, in the panel's set numbers.
constexpr int kClose = 1, kHigh = 2, kLow = 3, kFirstAverage = 4, kSecondAverage = 7, kDayAverage = 8;
constexpr int kPriceSets = 8;

// The series boxes, by their numbers in ChartOptions::Check2.
constexpr size_t kHighBox = 1, kLowBox = 2, kCloseBox = 3, kFirstAverageBox = 4, kSecondAverageBox = 5,
                 kDayAverageBox = 6;

// The sets in the order each point stores them.
constexpr std::array<int, 6> kFilledSets = {kClose, kHigh, kLow, kFirstAverage, kDayAverage, kSecondAverage};

} // namespace

ChartResult ChartDrawing::draw(Database &db, qint64 code, const QString &title)
{
    return draw(panels_.quotes.series(db, code), title);
}

ChartResult ChartDrawing::draw(QuoteSeries &series, const QString &title)
{
    ChartResult result;
    const double n = series.recordcount();
    if (n < 1) {
        drawEmpty(title);
        return result;
    }
    result.hasRows = true;

    series.MoveLast();
    result.lastDate = series.Fecha();
    result.header = headerFigures(series);

    // A negative number of days counts as all days, as 0 does.
    const double days = options_.MaximoDias > 0 ? options_.MaximoDias : 0;
    setUpPanels(days > 0 && days < n ? days : n, title);

    series.Movefirst();
    if (days > 0) {
        const double start = std::max(1.0, n - days + 1);
        while (series.AbsolutePosition() < start)
            series.Movenext();
    }
    result.firstDate = series.Fecha();
    baseClose_ = series.Ultimo();

    fillPoints(series, result);
    drawPanels(result);

    result.Fecha_Inicio = shortDateText(result.firstDate);
    result.Fecha_Fin = shortDateText(result.lastDate);
    // Both closes are at the price level of the window's first row.
    result.Etiqueta_Porcentaje_total = totalChangeText(baseClose_, firstDrawnClose_, lastDrawnClose_);
    result.Etiqueta_Maximo = euroText(result.MaximoGrafica);
    result.Etiqueta_Minimo = euroText(result.MinimoGrafica);
    return result;
}

void ChartDrawing::drawEmpty(const QString &title)
{
    // Nothing of the company drawn before may stay under the new title.
    setUpPanels(0, title);
    for (ChartPanel *g : {&panels_.GraficaPrecios, &panels_.GraficaVolumen, &panels_.GraficaIndicador}) {
        g->YAxisMax(0);
        g->YAxisMin(0);
        g->YAxisTicks(0);
    }
    panels_.GraficaPrecios.DrawMode(2);
    drawTurnover();
    if (options_.indicatorVisible)
        panels_.GraficaIndicador.DrawMode(2);
}

void ChartDrawing::setUpPanels(double points, const QString &title)
{
    ChartPanel &prices = panels_.GraficaPrecios;
    ChartPanel &turnover = panels_.GraficaVolumen;
    ChartPanel &indicator = panels_.GraficaIndicador;
    for (ChartPanel *g : {&prices, &turnover, &indicator})
        g->NumPoints(points);
    prices.NumSets(kPriceSets);
    turnover.NumSets(1);
    indicator.NumSets(3);
    for (ChartPanel *g : {&prices, &turnover}) {
        g->ThisPoint(1);
        g->ThisSet(1);
    }
    prices.graphtitle(title);
    prices.graphtype(6 + options_.Candle);
    turnover.graphtype(3);
    indicator.graphtype(6);
    numPoints_ = points;
}

void ChartDrawing::fillPoints(QuoteSeries &series, ChartResult &result)
{
    ChartPanel &turnover = panels_.GraficaVolumen;
    ChartPanel &indicator = panels_.GraficaIndicador;
    // The series boxes' values, 1 ticked and 0 not, as factors of their sets.
    const auto &shown = options_.Check2;
    // The lengths in days of the two exponential averages.
    const double firstPeriod = SafeCDbl(options_.Mediat1);
    const double secondPeriod = SafeCDbl(options_.Mediat2);
    // The indicator is chosen by the number its text starts with (an empty
    // text, or one that does not start with a number, is MACD); a hidden
    // panel computes none.
    const double indicatorKind = options_.indicatorVisible ? SafeVal(options_.TipoIndicador) : -1;

    MovingAverage firstAverager, secondAverager;
    RollingExtremes extremes;
    Indicators &indicators = panels_.indicadores;
    Indicators::MomentumHistory momentum{};
    double momentumSpan = 0;  // the points behind the momentum, up to 14
    double point = 1;         // the number of the point being filled
    double splitFactor = 1;   // the product of the split ratios found so far
    double previousClose = 0;
    int previousMonth = 0;
    // The previous point's month as day numbers, from its first day to the
    // first day of the next month.
    qint64 monthStarts = 0, nextMonthStarts = 0;
    bool portfolioZeroSkipped = false;
    maximo_ = 0;
    minimo_ = kNoLow;
    anyDrawn_ = false;
    firstDrawnClose_ = 0;
    lastDrawnClose_ = 0;

    // The price sets are kept at the window's first price level until the
    // final split factor is known, and stored (as logarithms on a
    // logarithmic scale) only once they are brought to the newest level.
    const size_t expected = size_t(std::max(0.0, std::min(numPoints_, double(ChartPanel::kMaxPoints))));
    std::vector<QDate> dates;
    std::vector<char> marks;
    std::array<std::vector<double>, kPriceSets + 1> sets;
    std::vector<double> turnoverValues;
    // Sized for the window at once and written by index; cut to the points
    // stored at the end.
    dates.resize(expected);
    marks.resize(expected);
    turnoverValues.resize(expected);
    for (int s : kFilledSets)
        sets[size_t(s)].resize(expected);
    // The indicator's sets, stored with the other panels' points at the end.
    std::vector<int> indicatorSets;
    if (indicatorKind == 0)
        indicatorSets = {1, 2};
    else if (indicatorKind == 1)
        indicatorSets = {1, 2, 3};
    else if (indicatorKind == 2)
        indicatorSets = {1};
    else if (indicatorKind == 3)
        indicatorSets = {1, 2, 3, 4};
    std::vector<std::vector<double>> indicatorValues(indicatorSets.size());
    for (auto &values : indicatorValues)
        values.resize(expected);
    size_t w = 0;  // the points stored so far
    auto put = [&w](auto &values, auto v) {
        if (w < values.size())
            values[w] = v;
        else
            values.push_back(v);
    };

    // The rows are walked straight from the series' columns.
    const QuoteSeries::Columns rows = series.columns();
    const double count = series.recordcount();
    size_t r = size_t(series.AbsolutePosition());
    auto eof = [&] { return double(r) > count; };
    while (!eof()) {
        bool leave = false;
        while (rows.Ultimo[r] == 0) {
            if (rows.Valor[r] < PortfolioCodeBase || !portfolioZeroSkipped) {
                // A day without a close is left out; a portfolio series
                // leaves out only its first one (the days before it held
                // anything) and draws later ones at 0.
                if (rows.Valor[r] >= PortfolioCodeBase)
                    portfolioZeroSkipped = true;
                numPoints_ -= 1;
                ++r;
                if (eof()) {
                    leave = true;
                    break;
                }
            } else {
                break;
            }
        }
        if (leave)
            break;

        const QDate date = rows.Fecha[r];
        const double dayTurnover = rows.Efect[r] * 1000;  // in euros
        double volume = rows.Volumen[r];
        const double statedPrevious = rows.Anterior[r];
        double close, high, low;
        if (options_.Splits) {
            if (statedPrevious != 0 && previousClose != 0 && statedPrevious != previousClose) {
                double ratio = previousClose / statedPrevious;
                if (ratio > 0.97 && ratio < 1.3)
                    ratio = 1;
                if (ratio != 1)
                    result.Noticias += splitNote(date, ratio);
                splitFactor *= ratio;
            }
            close = rows.Ultimo[r] * splitFactor;
            high = rows.Maximo[r] * splitFactor;
            low = rows.minimo[r] * splitFactor;
            volume = volume / splitFactor;
        } else {
            close = rows.Ultimo[r];
            high = rows.Maximo[r];
            low = rows.minimo[r];
        }
        previousClose = rows.Ultimo[r];

        double dayAverage;  // the day's average price
        if (volume == 0) {
            dayAverage = close;
            high = close;
            low = close;
        } else {
            dayAverage = dayTurnover / volume;
        }
        if (high == 0)
            high = close;
        if (low == 0)
            low = close;

        put(dates, date);
        // The month is worked out only when the day leaves the previous
        // point's month (or the date is not valid).
        int month = previousMonth;
        const qint64 day = date.toJulianDay();
        if (previousMonth == 0 || !date.isValid() || day < monthStarts || day >= nextMonthStarts) {
            month = date.month();
            const QDate starts = date.isValid() ? QDate(date.year(), month, 1) : QDate();
            monthStarts = starts.toJulianDay();
            nextMonthStarts = starts.addMonths(1).toJulianDay();
        }
        put(marks, month != previousMonth && previousMonth != 0 ? 1 : 0);
        previousMonth = month;
        // Both exponential averages run at every point, so a box ticked
        // again shows the same curve.
        const double firstAverage = firstAverager.next(close, firstPeriod, AverageRule::Exponential);
        const double secondAverage = secondAverager.next(close, secondPeriod, AverageRule::Exponential);
        put(sets[kClose], close * shown[kCloseBox]);
        put(sets[kHigh], high * shown[kHighBox]);
        put(sets[kLow], low * shown[kLowBox]);
        put(sets[kFirstAverage], firstAverage * shown[kFirstAverageBox]);
        put(sets[kDayAverage], dayAverage * shown[kDayAverageBox]);
        put(sets[kSecondAverage], secondAverage * shown[kSecondAverageBox]);

        if (indicatorKind == 0) {
            const auto [line, signal] = indicators.macdPoint(secondAverage, firstAverage, point);
            put(indicatorValues[0], line);
            put(indicatorValues[1], signal);
        } else if (indicatorKind == 1) {
            put(indicatorValues[0], indicators.rsiPoint(rows.Dif[r], point));
            put(indicatorValues[1], 30);
            put(indicatorValues[2], 70);
        } else if (indicatorKind == 2) {
            put(indicatorValues[0], Indicators::momentumPoint(close, momentumSpan, momentum));
            if (momentumSpan < 14)
                momentumSpan += 1;
        } else if (indicatorKind == 3) {
            const auto [k, d] = indicators.stochasticPoint(close, extremes.Maxi(high, 5), extremes.Min(low, 5), point);
            put(indicatorValues[0], k);
            put(indicatorValues[1], 20);
            put(indicatorValues[2], 80);
            put(indicatorValues[3], d);
        }

        put(turnoverValues, dayTurnover / 1000);

        if (!anyDrawn_)
            firstDrawnClose_ = close;
        anyDrawn_ = true;
        lastDrawnClose_ = close;
        if (maximo_ < high)
            maximo_ = high;
        if (minimo_ > low)
            minimo_ = low;
        point += 1;
        ++w;
        ++r;
    }
    for (auto *values : {&turnoverValues, &sets[kClose], &sets[kHigh], &sets[kLow], &sets[kFirstAverage],
                         &sets[kDayAverage], &sets[kSecondAverage]})
        values->resize(w);
    for (auto &values : indicatorValues)
        values.resize(w);
    dates.resize(w);
    marks.resize(w);
    // The cursor ends past the last row, as a walk with it would leave it.
    series.MoveLast();
    series.Movenext();

    for (ChartPanel *g : {&panels_.GraficaPrecios, &turnover, &indicator})
        g->NumPoints(numPoints_);

    result.splitFactor = splitFactor;
    // The price sets are brought to the newest price level.
    std::array<std::vector<double>, kFilledSets.size()> priceValues;
    for (size_t j = 0; j < kFilledSets.size(); ++j) {
        priceValues[j] = std::move(sets[size_t(kFilledSets[j])]);
        if (splitFactor != 1)
            for (double &v : priceValues[j])
                v = v / splitFactor;
    }
    panels_.GraficaPrecios.fillPoints(dates.size(), dates, marks, kFilledSets, priceValues);
    // The turnover and indicator panels' points carry no dates.
    const int turnoverSet[] = {1};
    turnover.fillPoints(turnoverValues.size(), {}, {}, turnoverSet,
                        std::span<const std::vector<double>>(&turnoverValues, 1));
    if (!indicatorSets.empty() && !dates.empty()) {
        indicator.NumSets(double(indicatorSets.size()));
        indicator.fillPoints(dates.size(), {}, {}, indicatorSets, indicatorValues);
    }
}

void ChartDrawing::drawPanels(ChartResult &result)
{
    ChartPanel &prices = panels_.GraficaPrecios;
    const double F = result.splitFactor;

    if (minimo_ == kNoLow)
        minimo_ = 0;
    // The divisions follow the range at the window's first price level.
    prices.YAxisTicks(priceAxisTicks(maximo_ - minimo_));
    maximo_ /= F;
    minimo_ /= F;
    prices.YAxisMax(maximo_);
    prices.YAxisMin(minimo_);
    // The values stored are already at the newest price level.
    prices.Split(F);
    prices.DrawMode(2);

    result.MaximoGrafica = maximo_;
    result.MinimoGrafica = minimo_;
    result.gridLevels = gridLevels(minimo_, maximo_);
    for (double y : result.gridLevels)
        prices.LineaHorizontal(ToLogScale(y, Globals::state().logaritmica));

    drawTurnover();
    if (options_.indicatorVisible)
        panels_.GraficaIndicador.DrawMode(2);
    result.points = int(numPoints_);
}

void ChartDrawing::drawTurnover()
{
    // Its bars stand under the days of the price panel drawn above it.
    panels_.GraficaVolumen.followLeftMargin(panels_.GraficaPrecios.leftMargin());
    panels_.GraficaVolumen.DrawMode(2);
}
