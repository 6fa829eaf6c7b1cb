// The chart of a company drawn from its quote rows: the window of days, zero
// closes, split neutralisation, the logarithmic scale, long histories, a
// company without rows, the panels' colours, month marks and the averages.
#include "charts/ChartDrawing.h"
#include "charts/ChartPanels.h"
#include "charts/Indicators.h"
#include "charts/LogScale.h"
#include "charts/MarkPlacement.h"
#include "charts/MeasuringLine.h"
#include "charts/ChartScale.h"
#include "charts/MovingAverage.h"
#include "charts/OperationMarkers.h"
#include "charts/RollingExtremes.h"
#include "charts/QuoteSeriesLoader.h"
#include "charts/QuoteSeries.h"
#include "text/Colors.h"
#include "text/RegionalNumbers.h"
#include "core/Globals.h"
#include "core/CompanyLookup.h"
#include "platform/Database.h"
#include "platform/RecordingSurface.h"
#include "support/OutlinePixels.h"
#include "support/QStringPrinter.h"
#include "support/ProgramFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Prim = RecordingSurface::Primitive;

struct Quote {
    QDate fecha;
    double anterior, ultimo, maximo, minimo, volumen, efect, dif = 0;
};

// `n` weekdays from `first`, closes 10, 11, 12, ... with a high one above and
// a low one below, and a day's average price equal to the close.
std::vector<Quote> rising(int n, QDate first = QDate(2006, 1, 2))
{
    std::vector<Quote> out;
    QDate d = first;
    double previous = 0;
    while (int(out.size()) < n) {
        if (d.dayOfWeek() <= 5) {
            const double close = 10 + double(out.size());
            out.push_back({d, previous, close, close + 1, close - 1, 1000, close, 0});
            previous = close;
        }
        d = d.addDays(1);
    }
    return out;
}

// `n` weekdays of closes that rise and fall around 20, with changes of
// either sign, so that every indicator moves both ways.
std::vector<Quote> choppy(int n)
{
    std::vector<Quote> quotes = rising(n);
    for (size_t k = 0; k < quotes.size(); ++k) {
        Quote &q = quotes[k];
        q.ultimo = 20 + 5 * std::sin(double(k) * 0.7) + double(k % 7);
        q.maximo = q.ultimo + 1 + std::cos(double(k));
        q.minimo = q.ultimo - 1 - std::sin(double(k) * 0.3) * 0.5;
        q.dif = std::sin(double(k) * 1.3) * 3;
        q.efect = q.ultimo;
    }
    return quotes;
}

// A portfolio value series as the holdings write it: `days` calendar days
// from 1 January 2000, in thousands of euros, rising with a wobble from 17
// to its highest, 445, on the last day; the day before is the previous
// value and the turnover the day's volume at the value.
std::vector<Quote> portfolioSeries(int days)
{
    std::vector<Quote> out;
    double previous = 17;
    for (int k = 0; k < days; ++k) {
        const double t = k / double(days - 1);
        const double value = 17 + 428 * t * (1 + 0.1 * std::sin(8 * M_PI * t));
        out.push_back({QDate(2000, 1, 1).addDays(k), previous, value, value * 1.01, value * 0.99, 1000, value});
        previous = value;
    }
    return out;
}

class ChartDrawingTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        Globals::state().logaritmica = false;
        setUpChartPanels(panels, &prices, &turnover, &indicator);
        options.Check2 = {0, 1, 1, 1, 1, 1, 1};
    }
    Database &db() { return gDB(); }

    void add(qint64 code, const std::vector<Quote> &quotes)
    {
        Transaction t(db());
        for (const Quote &q : quotes)
            db().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {code, q.fecha, q.anterior, q.ultimo, q.dif, q.volumen, q.maximo, q.minimo, q.efect});
        t.commit();
    }

    ChartResult draw(qint64 code, const QString &title = QStringLiteral("EMPRESA"))
    {
        return ChartDrawing(panels, options).draw(db(), code, title);
    }

    // The stored values of one price set over the points drawn.
    std::vector<double> priceSet(int set) const
    {
        std::vector<double> out;
        for (int p = 1; p <= int(panels.GraficaPrecios.NumPoints()); ++p)
            out.push_back(panels.GraficaPrecios.storedValue(set, p));
        return out;
    }

    RecordingSurface prices, turnover, indicator;
    ChartPanels panels;
    ChartOptions options;
};

TEST_F(ChartDrawingTest, WindowOfDaysHoldsTheNewestRows)
{
    struct Case {
        int rows;
        double days;
        int points;
        int firstRow;
    } cases[] = {{100, 5, 5, 96}, {150, 200, 150, 1}, {150, 0, 150, 1}, {150, -30, 150, 1}, {150, 150, 150, 1}};
    qint64 code = 1;
    for (const Case &c : cases) {
        const std::vector<Quote> quotes = rising(c.rows);
        add(code, quotes);
        options.MaximoDias = c.days;
        const ChartResult r = draw(code);
        const Quote &first = quotes[size_t(c.firstRow - 1)];
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.days << " days");
        EXPECT_EQ(r.points, c.points);
        for (const ChartPanel *g : {&panels.GraficaPrecios, &panels.GraficaVolumen, &panels.GraficaIndicador})
            EXPECT_EQ(g->NumPoints(), c.points);
        EXPECT_EQ(r.firstDate, first.fecha);
        EXPECT_EQ(r.Fecha_Inicio, first.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(r.Fecha_Fin, quotes.back().fecha.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(panels.GraficaPrecios.storedValue(1, 1), first.ultimo);
        EXPECT_EQ(panels.GraficaPrecios.pointDate(1), first.fecha);
        EXPECT_EQ(panels.GraficaPrecios.storedValue(1, c.points), quotes.back().ultimo);
        EXPECT_EQ(panels.GraficaVolumen.storedValue(1, c.points), quotes.back().efect);
        // From the first close of the window to the last.
        EXPECT_EQ(r.Etiqueta_Porcentaje_total,
                  QString::number(quotes.back().ultimo * 100 / first.ultimo - 100, 'f', 2).replace('.', ','));
        ++code;
    }
}

TEST_F(ChartDrawingTest, ZeroClosesOfACompanyAndOfThePortfolio)
{
    struct Case {
        const char *name;
        qint64 code;
        std::vector<double> closes;
        std::vector<double> drawn;
    } cases[] = {
        {"company skips every zero close", 7, {0, 10, 0, 12, 0, 14, 0}, {10, 12, 14}},
        {"portfolio skips only its first", 34001, {0, 5, 0, 7, 0}, {5, 0, 7, 0}},
        {"portfolio whose first row has a close", 34002, {4, 0, 6}, {4, 6}},
        {"company with no close at all", 8, {0, 0}, {}},
    };
    for (const Case &c : cases) {
        std::vector<Quote> quotes = rising(int(c.closes.size()));
        for (size_t k = 0; k < quotes.size(); ++k) {
            quotes[k].ultimo = c.closes[k];
            quotes[k].maximo = quotes[k].minimo = 0;
        }
        add(c.code, quotes);
        const ChartResult r = draw(c.code);
        EXPECT_EQ(r.points, int(c.drawn.size())) << c.name;
        for (const ChartPanel *g : {&panels.GraficaPrecios, &panels.GraficaVolumen, &panels.GraficaIndicador})
            EXPECT_EQ(g->NumPoints(), double(c.drawn.size())) << c.name;
        EXPECT_EQ(priceSet(1), c.drawn) << c.name;
    }
}

TEST_F(ChartDrawingTest, SplitsAreNeutralisedWithANoteLine)
{
    // Thursday 5 January 2006 starts at half the price of the day before.
    add(3, {{QDate(2006, 1, 3), 39, 40, 41, 39, 100, 4},
            {QDate(2006, 1, 4), 40, 40, 41, 39, 100, 4},
            {QDate(2006, 1, 5), 20, 21, 22, 20, 200, 4.2},
            {QDate(2006, 1, 6), 0, 22, 23, 21, 200, 4.4}});
    options.Splits = true;
    ChartResult r = draw(3);
    EXPECT_EQ(r.Noticias, QStringLiteral("jueves, 5 de enero de 2006 : Split x  2\r\n"));
    EXPECT_EQ(r.splitFactor, 2);
    // The older rows at half their stored prices; the day without a previous
    // close is scaled by the factor found so far and tests nothing.
    EXPECT_EQ(priceSet(1), (std::vector<double>{20, 20, 21, 22}));
    EXPECT_EQ(priceSet(2), (std::vector<double>{20.5, 20.5, 22, 23}));
    EXPECT_EQ(priceSet(8), (std::vector<double>{20, 20, 21, 22}));
    EXPECT_EQ(r.MaximoGrafica, 23);
    EXPECT_EQ(r.MinimoGrafica, 19.5);
    EXPECT_EQ(r.Etiqueta_Maximo, QStringLiteral("23,00 €"));
    EXPECT_EQ(r.Etiqueta_Minimo, QStringLiteral("19,50 €"));
    EXPECT_EQ(r.Etiqueta_Porcentaje_total, QStringLiteral("10,00"));
    // The day's figures keep the stored values.
    EXPECT_EQ(r.header.Ultimo_Cierre.caption, QStringLiteral("22,00 €"));

    options.Splits = false;
    r = draw(3);
    EXPECT_EQ(r.Noticias, QString());
    EXPECT_EQ(r.splitFactor, 1);
    EXPECT_EQ(priceSet(1), (std::vector<double>{40, 40, 21, 22}));

    // A window that starts after the split finds none.
    options.Splits = true;
    options.MaximoDias = 2;
    r = draw(3);
    EXPECT_EQ(r.Noticias, QString());
    EXPECT_EQ(priceSet(1), (std::vector<double>{21, 22}));
}

TEST_F(ChartDrawingTest, SplitRatioThresholds)
{
    struct Case {
        double previousClose, anterior;
        bool split;
    } cases[] = {{125, 100, false}, {98, 100, false}, {97, 100, true}, {130, 100, true}, {10, 20, true}, {100, 100, false}};
    options.Splits = true;
    qint64 code = 20;
    for (const Case &c : cases) {
        add(code, {{QDate(2007, 3, 1), 0, c.previousClose, 0, 0, 10, 1},
                   {QDate(2007, 3, 2), c.anterior, c.anterior, 0, 0, 10, 1}});
        const ChartResult r = draw(code);
        const double ratio = c.previousClose / c.anterior;
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        EXPECT_EQ(!r.Noticias.isEmpty(), c.split);
        EXPECT_EQ(r.splitFactor, c.split ? ratio : 1);
        EXPECT_DOUBLE_EQ(panels.GraficaPrecios.storedValue(1, 1), c.split ? c.previousClose / ratio : c.previousClose);
        ++code;
    }
}

TEST_F(ChartDrawingTest, LogarithmicScaleWithSplitsAgreesWithItsGrid)
{
    add(3, {{QDate(2006, 1, 4), 40, 40, 41, 39, 100, 4},
            {QDate(2006, 1, 5), 20, 21, 22, 20, 200, 4.2},
            {QDate(2006, 1, 6), 21, 22, 23, 21, 200, 4.4}});
    Globals::state().logaritmica = true;
    options.Splits = true;
    const ChartResult r = draw(3);
    // The neutralised prices, then their logarithms.
    const std::vector<double> closes = priceSet(1);
    ASSERT_EQ(closes.size(), 3u);
    EXPECT_DOUBLE_EQ(closes[0], std::log10(20.0));
    EXPECT_DOUBLE_EQ(closes[1], std::log10(21.0));
    EXPECT_DOUBLE_EQ(closes[2], std::log10(22.0));
    EXPECT_EQ(r.MaximoGrafica, 23);
    EXPECT_EQ(r.MinimoGrafica, 19.5);

    // The panel spans the logarithms of the extremes, and each grid line
    // stands at the logarithm of its price.
    const double top = std::log10(23.0), bottom = std::log10(19.5);
    EXPECT_NEAR(prices.ScaleTop(), top + 0.09 * (top - bottom), 1e-12);
    EXPECT_NEAR(prices.ScaleHeight(), -1.18 * (top - bottom), 1e-12);
    ASSERT_EQ(r.gridLevels, (std::vector<double>{20, 20.5, 21, 21.5, 22, 22.5}));
    std::vector<double> gridLines;
    for (const Prim &p : prices.of(Prim::Line))
        if (p.a.x() == -5 && p.b.x() == 1005 && p.a.y() > bottom + 1e-9 && p.a.y() < top - 1e-9)
            gridLines.push_back(p.a.y());
    ASSERT_EQ(gridLines.size(), r.gridLevels.size());
    for (size_t k = 0; k < gridLines.size(); ++k)
        EXPECT_NEAR(gridLines[k], std::log10(r.gridLevels[k]), 1e-12);
    EXPECT_TRUE(prices.texts().contains(QStringLiteral("20,5")));
}

TEST_F(ChartDrawingTest, HistoriesLongerThanThreeThousandDays)
{
    const std::vector<Quote> quotes = rising(3500);
    add(5, quotes);
    // A panel with a pixel column for every day.
    RecordingSurface wide(QSize(4000, 500));
    panels.GraficaPrecios.Picture(&wide);
    const ChartResult r = draw(5);
    EXPECT_EQ(r.points, 3500);
    EXPECT_EQ(panels.GraficaPrecios.NumPoints(), 3500);
    EXPECT_EQ(panels.GraficaPrecios.storedValue(1, 3001), quotes[3000].ultimo);
    EXPECT_EQ(panels.GraficaPrecios.storedValue(1, 3500), quotes.back().ultimo);
    EXPECT_EQ(panels.GraficaPrecios.pointDate(3500), quotes.back().fecha);
    EXPECT_EQ(panels.GraficaVolumen.storedValue(1, 3500), quotes.back().efect);
    // Every segment of the close is drawn, the last one ending at x = 1000.
    int closeSegments = 0;
    bool reachesTheEnd = false;
    const QColor closeColour = colorFromNumber(16719920);
    for (const Prim &p : wide.of(Prim::Line))
        if (p.color == closeColour) {
            ++closeSegments;
            reachesTheEnd = reachesTheEnd || (std::abs(p.b.x() - 1000) < 1e-9 && p.b.y() == quotes.back().ultimo);
        }
    EXPECT_EQ(closeSegments, 3499);
    EXPECT_TRUE(reachesTheEnd);
}

TEST_F(ChartDrawingTest, CompanyWithoutRowsDrawsEmptyPanelsAndBlankLabels)
{
    add(1, rising(40));
    options.indicatorVisible = true;
    ASSERT_TRUE(draw(1, QStringLiteral("PRIMERA")).hasRows);
    prices.primitives.clear();
    turnover.primitives.clear();

    const ChartResult r = draw(2, QStringLiteral("SIN DATOS"));
    EXPECT_FALSE(r.hasRows);
    for (const ChartPanel *g : {&panels.GraficaPrecios, &panels.GraficaVolumen, &panels.GraficaIndicador})
        EXPECT_EQ(g->NumPoints(), 0);
    for (const ChartLabel &l : {r.header.porciento, r.header.Ultimo_Cierre, r.header.Porciento_2})
        EXPECT_EQ(l.caption, QString());
    for (const QString &t : {r.Fecha_Inicio, r.Fecha_Fin, r.Etiqueta_Porcentaje_total, r.Etiqueta_Maximo,
                             r.Etiqueta_Minimo, r.Noticias})
        EXPECT_EQ(t, QString());
    EXPECT_EQ(r.MaximoGrafica, 0);
    EXPECT_EQ(r.MinimoGrafica, 0);
    // Each panel is cleared and shows only its frame (and the new title):
    // no bar and no segment of the former company.
    EXPECT_EQ(prices.texts(), QStringList{QStringLiteral("SIN DATOS")});
    EXPECT_EQ(prices.of(Prim::Line).size(), 4u);
    EXPECT_EQ(turnover.of(Prim::FilledBox).size(), 0u);
    ASSERT_FALSE(prices.primitives.empty());
    EXPECT_EQ(prices.primitives.front().kind, Prim::Clear);
}

TEST_F(ChartDrawingTest, PanelsDrawInTheirColours)
{
    // Three days of one month, so no month line crosses the segments.
    add(4, rising(3, QDate(2006, 3, 6)));
    options.indicatorVisible = true;
    options.TipoIndicador = QStringLiteral("3");
    draw(4);

    // The segments between points 1 and 2 of each set, in set order.
    auto firstSegments = [](const RecordingSurface &s) {
        std::vector<Prim> out;
        for (const Prim &p : s.of(Prim::Line))
            if (p.a.x() == 0 && p.b.x() == 500)
                out.push_back(p);
        return out;
    };
    struct Set {
        QColor colour;
        int width;
    };
    const std::vector<Set> priceSets = {
        {QColor(48, 32, 255), 1},  {QColor(255, 51, 17), 1},  {QColor(192, 0, 0), 1},    {QColor(34, 204, 102), 2},
        {QColor(255, 255, 255), 1}, {QColor(255, 255, 255), 1}, {QColor(119, 187, 68), 2}, {QColor(112, 192, 224), 2},
    };
    const std::vector<Prim> drawn = firstSegments(prices);
    ASSERT_EQ(drawn.size(), priceSets.size());
    for (size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_EQ(drawn[k].color, priceSets[k].colour) << "price set " << k + 1;
        EXPECT_EQ(drawn[k].width, priceSets[k].width) << "price set " << k + 1;
    }
    // The stochastic's %D, set 4, has no colour of its own: black.
    const std::vector<Prim> stochastic = firstSegments(indicator);
    ASSERT_EQ(stochastic.size(), 4u);
    EXPECT_EQ(stochastic[0].color, QColor(0, 0, 128));
    EXPECT_EQ(stochastic[1].color, QColor(128, 0, 0));
    EXPECT_EQ(stochastic[2].color, QColor(0, 0, 0));
    EXPECT_EQ(stochastic[3].color, QColor(0, 0, 0));
    // Turnover bars and their outlines; grids in the panels' grid colours.
    ASSERT_FALSE(turnover.of(Prim::FilledBox).empty());
    EXPECT_EQ(turnover.of(Prim::FilledBox).front().color, QColor(51, 51, 255));
    EXPECT_EQ(turnover.of(Prim::Box).front().color, QColor(123, 20, 102));
    EXPECT_EQ(prices.of(Prim::Line).front().color, QColor(192, 160, 96));
    EXPECT_EQ(turnover.of(Prim::Line).front().color, QColor(192, 192, 128));
    // Labels of the price grid use the mask "##0.##": whole numbers lose
    // their decimal comma.
    EXPECT_TRUE(prices.texts().contains(QStringLiteral("11")));

    // Candles: the body from the day's average price to the close.
    options.Candle = 1;
    prices.primitives.clear();
    draw(4);
    EXPECT_EQ(panels.GraficaPrecios.graphtype(), 7);
    EXPECT_FALSE(prices.of(Prim::FilledBox).empty());
}

TEST_F(ChartDrawingTest, MonthLinesAndDaysWithoutVolume)
{
    // From Monday 16 January to Friday 10 February: the first trading day of
    // February is Wednesday 1, the thirteenth point.
    std::vector<Quote> quotes = rising(20, QDate(2006, 1, 16));
    quotes[4].volumen = 0;
    add(9, quotes);
    draw(9);
    for (int p = 1; p <= 20; ++p)
        EXPECT_EQ(panels.GraficaPrecios.hasVertical(p), p == 13) << "point " << p;
    // A day without volume draws its high, low and average at its close.
    EXPECT_EQ(panels.GraficaPrecios.storedValue(2, 5), quotes[4].ultimo);
    EXPECT_EQ(panels.GraficaPrecios.storedValue(3, 5), quotes[4].ultimo);
    EXPECT_EQ(panels.GraficaPrecios.storedValue(8, 5), quotes[4].ultimo);
    EXPECT_EQ(panels.GraficaPrecios.storedValue(2, 6), quotes[5].maximo);
}

TEST_F(ChartDrawingTest, UntickedSeriesAreZeroButTheirAveragesRunOn)
{
    add(6, rising(30));
    options.Mediat1 = QStringLiteral("5");
    draw(6);
    const std::vector<double> average = priceSet(4);
    ASSERT_EQ(average.size(), 30u);
    EXPECT_EQ(average[0], 10);
    EXPECT_DOUBLE_EQ(average[1], 10 + (11 - 10) * 2.0 / 6);

    options.Check2[4] = 0;
    options.Check2[1] = 0;
    draw(6);
    EXPECT_EQ(priceSet(4), std::vector<double>(30, 0.0));
    EXPECT_EQ(priceSet(2), std::vector<double>(30, 0.0));

    options.Check2[4] = 1;
    draw(6);
    EXPECT_EQ(priceSet(4), average);
}

TEST_F(ChartDrawingTest, HiddenIndicatorIsNotComputed)
{
    add(6, rising(20));
    options.TipoIndicador = QStringLiteral("2");
    options.indicatorVisible = false;
    draw(6);
    EXPECT_EQ(panels.GraficaIndicador.NumSets(), 3);  // momentum would have set 1
    options.indicatorVisible = true;
    draw(6);
    EXPECT_EQ(panels.GraficaIndicador.NumSets(), 1);
    // Momentum over 14 points: close(16) - close(2).
    EXPECT_EQ(panels.GraficaIndicador.storedValue(1, 16), 14);
}

TEST_F(ChartDrawingTest, LoaderReadsOneCompanyInDateOrderThroughTheIndex)
{
    add(11, {{QDate(2006, 2, 3), 0, 12, 0, 0, 0, 0}, {QDate(2006, 2, 1), 0, 10, 0, 0, 0, 0}});
    add(12, {{QDate(2006, 2, 2), 0, 99, 0, 0, 0, 0}});
    db().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo, Anterior, Maximo, minimo, Volumen, Efect) "
                             "VALUES (11, '2006-02-02', NULL, '', NULL, NULL, NULL, NULL)"));
    QuoteSeries s;
    ASSERT_EQ(loadQuoteSeries(db(), 11, s), 3);
    const std::vector<std::pair<QDate, double>> expected = {
        {QDate(2006, 2, 1), 10}, {QDate(2006, 2, 2), 0}, {QDate(2006, 2, 3), 12}};
    s.Movefirst();
    for (const auto &[date, close] : expected) {
        EXPECT_EQ(s.Fecha(), date);
        EXPECT_EQ(s.Ultimo(), close);
        EXPECT_EQ(s.Anterior(), 0);
        EXPECT_EQ(s.Valor(), 11);
        s.Movenext();
    }
    EXPECT_TRUE(s.Eof());

    Statement plan = db().prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + quoteSeriesQuery());
    plan.bindInt64(1, 11);
    QString details;
    while (plan.step())
        details += plan.text(plan.columnCount() - 1) + QLatin1Char('\n');
    EXPECT_TRUE(details.contains(QStringLiteral("bolsa_valor_fecha"))) << details.toStdString();
    EXPECT_FALSE(details.contains(QStringLiteral("TEMP B-TREE"))) << details.toStdString();
}

TEST_F(ChartDrawingTest, OtherOptionsRedrawTheRowsReadBefore)
{
    add(11, rising(40));
    add(12, rising(5));
    ASSERT_EQ(draw(11).points, 40);
    ASSERT_EQ(panels.quotes.reads(), 1);

    // Series, candles, the indicator and the logarithmic scale change only
    // the drawing.
    options.Check2 = {0, 0, 0, 1, 0, 0, 0};
    options.Candle = 1;
    options.indicatorVisible = true;
    Globals::state().logaritmica = true;
    const ChartResult redrawn = draw(11);
    EXPECT_EQ(panels.quotes.reads(), 1);
    EXPECT_EQ(redrawn.points, 40);
    EXPECT_DOUBLE_EQ(priceSet(1).back(), std::log10(49.0));  // the close at its logarithm
    EXPECT_EQ(priceSet(2).back(), 0);                        // the high is no longer ticked
    Globals::state().logaritmica = false;

    struct Change {
        const char *what;
        std::function<void()> make;
        qint64 code;
        int points;
    } changes[] = {
        {"another company", [] {}, 12, 5},
        {"back to the first", [] {}, 11, 40},
        {"a row added through this connection", [this] { add(11, rising(1, QDate(2010, 1, 4))); }, 11, 41},
        {"a change rolled back", [this] {
             Transaction t(db());
             db().exec(QStringLiteral("DELETE FROM bolsa WHERE Valor = 11"));
         }, 11, 41},
        {"the quotes table renamed away", [this] {
             db().exec(QStringLiteral("ALTER TABLE bolsa RENAME TO bolsa_aparte"));
             db().exec(QStringLiteral("CREATE TABLE bolsa AS SELECT * FROM bolsa_aparte WHERE Valor = 11 LIMIT 3"));
         }, 11, 3},
        {"and back", [this] {
             db().exec(QStringLiteral("DROP TABLE bolsa"));
             db().exec(QStringLiteral("ALTER TABLE bolsa_aparte RENAME TO bolsa"));
         }, 11, 41},
        {"a row deleted by another connection", [this] {
             auto other = Database::open(folder.databasePath(), TestProgramFolder::password());
             other->exec(QStringLiteral("DELETE FROM bolsa WHERE Valor = 11 AND Fecha = '2010-01-04'"));
         }, 11, 40},
    };
    int reads = 1;
    for (const Change &c : changes) {
        c.make();
        EXPECT_EQ(draw(c.code).points, c.points) << c.what;
        EXPECT_EQ(panels.quotes.reads(), ++reads) << c.what;
        // Drawn again as it is: nothing read.
        draw(c.code);
        EXPECT_EQ(panels.quotes.reads(), reads) << c.what;
    }
}

TEST_F(ChartDrawingTest, IndicatorPanelHoldsWhatPointByPointCallsStore)
{
    // A choppy series drawn with each indicator; the panel holds what the
    // indicator's calls store point by point.
    const std::vector<Quote> quotes = choppy(120);
    add(8, quotes);
    options.indicatorVisible = true;
    for (int kind = 0; kind <= 3; ++kind) {
        options.TipoIndicador = QString::number(kind);
        draw(8);

        ChartPanel expected;
        Indicators indicators;
        MovingAverage first, second;
        RollingExtremes extremes;
        Indicators::MomentumHistory history{};
        double m = 0;
        for (size_t k = 0; k < quotes.size(); ++k) {
            const Quote &q = quotes[k];
            const double i = double(k + 1);
            const double E1 = first.next(q.ultimo, 30, AverageRule::Exponential);
            const double E2 = second.next(q.ultimo, 9, AverageRule::Exponential);
            if (kind == 0)
                indicators.grafica_macd(expected, E2, E1, i);
            else if (kind == 1)
                indicators.grafica_rsi(expected, q.dif, i);
            else if (kind == 2)
                indicators.grafica_momentum(expected, q.ultimo, m, i, history), m = std::min(m + 1, 14.0);
            else
                indicators.grafica_stocastico(expected, q.ultimo, extremes.Maxi(q.maximo, 5), extremes.Min(q.minimo, 5), i);
        }
        const ChartPanel &drawn = panels.GraficaIndicador;
        ASSERT_EQ(drawn.NumSets(), expected.NumSets()) << "indicator " << kind;
        for (int set = 1; set <= int(expected.NumSets()); ++set)
            for (int p = 1; p <= int(quotes.size()); ++p)
                ASSERT_EQ(drawn.storedValue(set, p), expected.storedValue(set, p))
                    << "indicator " << kind << ", set " << set << ", point " << p;
    }
}

TEST_F(ChartDrawingTest, TheIndicatorPanelIsTheSameOnTheLogarithmicScale)
{
    // The indicator panel stays linear whatever the price panel's scale:
    // its values, reference lines, range and drawing are those of the
    // linear scale.
    add(9, choppy(120));
    options.indicatorVisible = true;
    struct Drawn {
        std::vector<std::vector<double>> sets;
        double top, height;
        std::vector<Prim> primitives;
    };
    auto drawOn = [&](bool logarithmic) {
        Globals::state().logaritmica = logarithmic;
        indicator.primitives.clear();
        draw(9);
        Drawn d;
        const ChartPanel &g = panels.GraficaIndicador;
        for (int set = 1; set <= int(g.NumSets()); ++set) {
            d.sets.emplace_back();
            for (int p = 1; p <= int(g.NumPoints()); ++p)
                d.sets.back().push_back(g.storedValue(set, p));
        }
        d.top = indicator.ScaleTop();
        d.height = indicator.ScaleHeight();
        d.primitives = indicator.primitives;
        return d;
    };
    for (const char *kind : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(testing::Message() << "indicator " << kind);
        options.TipoIndicador = QString::fromLatin1(kind);
        // The title takes the colour the drawing before left: both follow
        // a drawing of the same indicator.
        drawOn(false);
        const Drawn linear = drawOn(false);
        const Drawn logarithmic = drawOn(true);
        // The price panel does take the logarithms.
        EXPECT_DOUBLE_EQ(panels.GraficaPrecios.storedValue(1, 1), std::log10(choppy(1)[0].ultimo));
        if (kind[0] == '0' || kind[0] == '2') {
            const auto [low, high] = std::minmax_element(linear.sets[0].begin(), linear.sets[0].end());
            EXPECT_TRUE(*low < 0 && *high > 0) << "the series moves the signed indicator both ways";
        }
        EXPECT_EQ(logarithmic.sets, linear.sets);
        EXPECT_EQ(logarithmic.top, linear.top);
        EXPECT_EQ(logarithmic.height, linear.height);
        ASSERT_EQ(logarithmic.primitives.size(), linear.primitives.size());
        for (size_t k = 0; k < linear.primitives.size(); ++k) {
            const Prim &a = logarithmic.primitives[k], &b = linear.primitives[k];
            ASSERT_TRUE(a.kind == b.kind && a.a == b.a && a.b == b.b && a.color == b.color && a.text == b.text)
                << "primitive " << k << ": " << a.kind << " (" << a.a.x() << ", " << a.a.y() << ") " << a.text.toStdString()
                << " against " << b.kind << " (" << b.a.x() << ", " << b.a.y() << ") " << b.text.toStdString();
        }
    }
}

TEST_F(ChartDrawingTest, TheAxisFiguresOfALongPortfolioChartStandAtTheirValuesApart)
{
    // 9434 days of a portfolio worth from 17 to 445 thousand euros, no
    // series box ticked: the range gives the price axis four divisions,
    // so three division figures stand beside the grid's labels.
    const qint64 code = PortfolioCodeBase + 3;
    add(code, portfolioSeries(9434));
    options.Check2 = {};
    for (const bool logarithmic : {false, true}) {
        SCOPED_TRACE(logarithmic ? "logarithmic" : "linear");
        Globals::state().logaritmica = logarithmic;
        prices.primitives.clear();
        const ChartResult r = draw(code, QStringLiteral("TOLVENA Ana"));
        ASSERT_EQ(r.points, 9434);
        ASSERT_NEAR(r.MaximoGrafica, 445 * 1.01, 1e-9);
        const double ticks = priceAxisTicks(r.MaximoGrafica - r.MinimoGrafica);
        ASSERT_EQ(ticks, 4);

        // The figures in the left margin (the title stands at 0), by height.
        std::vector<Prim> figures;
        for (const Prim &t : prices.of(Prim::Text))
            if (t.a.x() < 0)
                figures.push_back(t);
        std::sort(figures.begin(), figures.end(), [](const Prim &a, const Prim &b) { return a.a.y() > b.a.y(); });
        const double lineHeight = prices.TextHeight(QStringLiteral("0"));  // negative: downward
        const double pixel = -prices.ScaleHeight() / prices.pixelSize().height();
        // Each stands centred at the height of the value it shows...
        for (const Prim &t : figures) {
            const double value = SafeCDbl(t.text);
            EXPECT_NEAR(t.a.y() + lineHeight / 2, ToLogScale(value, logarithmic), pixel) << t.text.toStdString();
        }
        // ...below the one above it, not over it.
        for (size_t k = 1; k < figures.size(); ++k)
            EXPECT_LE(figures[k].a.y(), figures[k - 1].a.y() + lineHeight)
                << figures[k - 1].text.toStdString() << " and " << figures[k].text.toStdString();

        // The divisions' figures are among them.
        const double top = ToLogScale(r.MaximoGrafica, logarithmic), bottom = ToLogScale(r.MinimoGrafica, logarithmic);
        for (int k = 1; k < int(ticks); ++k) {
            const double division = FromLogScale(top - k * (top - bottom) / ticks, logarithmic);
            const bool shown = std::any_of(figures.begin(), figures.end(), [&](const Prim &t) {
                return std::abs(SafeCDbl(t.text) - division) <= 0.005 + 1e-9;
            });
            EXPECT_TRUE(shown) << "division " << k << ": " << division;
        }
        // Every grid line is drawn, and most of them keep their labels.
        for (double level : r.gridLevels) {
            const double y = ToLogScale(level, logarithmic);
            EXPECT_TRUE(std::any_of(prices.primitives.begin(), prices.primitives.end(), [&](const Prim &p) {
                return p.kind == Prim::Line && p.a.x() == -5 && p.b.x() == 1005 && p.a.y() == y;
            })) << level;
        }
        EXPECT_GT(figures.size(), r.gridLevels.size() / 2);
    }
}


// A portfolio worth `first` on 1 January 2000 that grows day by day to
// `top` on its last of `days` days; each day's high and low are its value.
std::vector<Quote> portfolioGrowingTo(int days, double first, double top)
{
    std::vector<Quote> out;
    double previous = first;
    for (int k = 0; k < days; ++k) {
        const double value = first * std::pow(top / first, k / double(days - 1));
        out.push_back({QDate(2000, 1, 1).addDays(k), previous, value, value, value, 1000, value});
        previous = value;
    }
    return out;
}

TEST_F(ChartDrawingTest, TheAxisFiguresStandWholeInThePicture)
{
    // Portfolios from 250 euros up to their highest, the largest one a
    // portfolio can reach among them, on both scales; the picture of the
    // price panel as wide as the window's or a narrow one.
    const struct Case {
        double top;
        bool logarithmic;
        QSize picture;
        const char *shown;  // a figure the axis shows, whole
    } cases[] = {
        {8935.48, false, QSize(1000, 500), "8424,57"},
        {8935.48, true, QSize(1000, 500), nullptr},
        {99999999.99, false, QSize(1000, 500), "94736855,25"},
        {99999999.99, true, QSize(1000, 500), nullptr},
        {445, false, QSize(1000, 500), nullptr},
        {99999999.99, false, QSize(120, 60), nullptr},
    };
    qint64 code = PortfolioCodeBase + 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 on %3 pixels")
                         .arg(c.top, 0, 'f', 2)
                         .arg(c.logarithmic ? "logarithmic" : "linear")
                         .arg(c.picture.width())
                         .toStdString());
        add(code, portfolioGrowingTo(3000, 250, c.top));
        Globals::state().logaritmica = c.logarithmic;
        RecordingSurface picture(c.picture);
        panels.GraficaPrecios.Picture(&picture);
        const ChartResult r = draw(code++, QStringLiteral("TOLVENA Ana"));
        ASSERT_EQ(r.points, 3000);
        ASSERT_DOUBLE_EQ(r.MaximoGrafica, c.top);

        const double left = picture.ScaleLeft(), right = left + picture.ScaleWidth();
        // The plotting area keeps its place from 0 to 1000 and its margin on the right.
        EXPECT_DOUBLE_EQ(right, 1035);
        const bool roomy = c.picture.width() >= 1000;
        if (c.top < 1000) {
            EXPECT_DOUBLE_EQ(left, -65) << "figures that fit keep the margin as it was";
        }
        QStringList figures;
        for (const Prim &t : picture.of(Prim::Text)) {
            if (t.text == QStringLiteral("TOLVENA Ana"))
                continue;
            figures << t.text;
            const double end = t.a.x() + picture.TextWidth(t.text);
            EXPECT_GE(t.a.x(), left) << t.text.toStdString() << " starts off the picture";
            EXPECT_LE(end, right) << t.text.toStdString() << " ends off the picture";
            // Where the picture has room, right-aligned in the margin, off the prices.
            if (roomy) {
                EXPECT_NEAR(end, -15, 1e-9) << t.text.toStdString();
            }
        }
        EXPECT_GE(figures.size(), 3) << figures.join(u' ').toStdString();
        if (c.shown) {
            EXPECT_TRUE(figures.contains(QString::fromLatin1(c.shown))) << figures.join(u' ').toStdString();
        }
        // The turnover bars stand under their days.
        if (roomy) {
            EXPECT_DOUBLE_EQ(turnover.ScaleLeft(), left);
            EXPECT_DOUBLE_EQ(turnover.ScaleWidth(), picture.ScaleWidth());
        }
    }
}

TEST_F(ChartDrawingTest, EachTurnoverBarStandsUnderItsDaysPrice)
{
    // The pictures of the window: the price panel and, under it, the
    // turnover panel, as wide as each other. Whichever of the two ranges
    // would ask for the wider margin, a day's bar ends where the day's
    // close stands.
    const struct Case {
        const char *company;
        double firstClose, closeStep;  // each day's close differs from the others
        double firstTurnover, turnoverStep;
    } cases[] = {
        {"prices under 100, turnovers up to 2.500.000", 20, 3, 2500000, -110000},
        {"prices over 10.000, small turnovers", 10500, 75, 1, 2},
    };
    qint64 code = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.company);
        constexpr int days = 20;
        std::vector<Quote> quotes = rising(days);
        for (int k = 0; k < days; ++k) {
            Quote &q = quotes[size_t(k)];
            q.ultimo = c.firstClose + k * c.closeStep;
            q.maximo = q.ultimo;
            q.minimo = q.ultimo;
            q.efect = c.firstTurnover + k * c.turnoverStep;
            q.volumen = q.efect * 1000 / q.ultimo;  // the day's average price is its close
        }
        add(code, quotes);
        RecordingSurface pricePicture(QSize(590, 240)), turnoverPicture(QSize(590, 72));
        panels.GraficaPrecios.Picture(&pricePicture);
        panels.GraficaVolumen.Picture(&turnoverPicture);
        ASSERT_EQ(draw(code++).points, days);

        // The x of each day's close, and the right edge of each day's bar,
        // in pixels; both panels' days found by their values.
        const QColor closeColour = colorFromNumber(qint64(panels.GraficaPrecios.ColorLinea(1)));
        const QColor barColour = colorFromNumber(qint64(panels.GraficaVolumen.ColorLinea(1)));
        for (int k = 1; k < days; ++k) {
            const Quote &q = quotes[size_t(k)];
            std::optional<double> closeX, barX;
            for (const Prim &l : pricePicture.of(Prim::Line))
                if (l.color == closeColour && l.b.y() == q.ultimo)
                    closeX = pricePicture.toPixels(l.b).x();
            for (const Prim &b : turnoverPicture.of(Prim::FilledBox))
                if (b.color == barColour && std::max(b.a.y(), b.b.y()) == q.efect)
                    barX = turnoverPicture.toPixels(QPointF(std::max(b.a.x(), b.b.x()), 0)).x();
            ASSERT_TRUE(closeX && barX) << "day " << k + 1;
            EXPECT_NEAR(*barX, *closeX, 1e-6) << "the bar of day " << k + 1 << " stands beside its close";
        }
    }
}

TEST_F(ChartDrawingTest, EachOperationMarkerStandsAtItsDaysPlace)
{
    // 40 weekdays closing at 10, 11, ...: a buy on the fourth newest day and
    // a sale on the second newest, shown over the newest 5, 15 and all days.
    const std::vector<Quote> quotes = rising(40);
    add(7, quotes);
    const Quote &bought = quotes[36], &sold = quotes[38];
    std::vector<TradeOperation> operations(2);
    operations[0].operacionNum = BuyOperation;
    operations[0].cantidad = 200;
    operations[0].fecha = bought.fecha;
    operations[0].precio = bought.ultimo;
    operations[1].operacionNum = SaleOperation;
    operations[1].cantidad = -200;
    operations[1].fecha = sold.fecha;
    operations[1].precio = sold.ultimo;

    const QColor closeColour = colorFromNumber(qint64(panels.GraficaPrecios.ColorLinea(1)));
    for (const double days : {5.0, 15.0, 0.0}) {
        SCOPED_TRACE(testing::Message() << days << " days");
        prices.primitives.clear();
        options.MaximoDias = days;
        draw(7);
        TradeMarkers markers;
        markers.placeCompany(operations, panels.GraficaPrecios, false);
        ASSERT_EQ(markers.items().size(), 2u);
        for (const TradeMarker &m : markers.items()) {
            // Where the close line passes through the day's close.
            const double close = m.sale ? sold.ultimo : bought.ultimo;
            std::optional<double> dayX;
            for (const Prim &l : prices.of(Prim::Line))
                if (l.color == closeColour && l.b.y() == close)
                    dayX = l.b.x();
            ASSERT_TRUE(dayX) << m.caption.toStdString();
            EXPECT_DOUBLE_EQ(m.x, *dayX) << m.caption.toStdString();
            EXPECT_TRUE(m.labelShown) << m.caption.toStdString();
        }
    }
}

namespace {

// A text's size in pixels, as the picture measures it.
QSize textPixels(const RecordingSurface &picture, const QString &text)
{
    return QSize(int(std::lround(picture.TextWidth(text) * picture.pixelSize().width() / picture.ScaleWidth())),
                 int(std::lround(picture.TextHeight(text) * picture.pixelSize().height() / picture.ScaleHeight())));
}

// A mark's label stands whole in the picture, clear of the value axis'
// figures drawn on it and of the texts over it.
void expectWholeAndClear(const RecordingSurface &picture, const QRect &label, const TextsOver &texts, const QString &what)
{
    SCOPED_TRACE(what.toStdString());
    ASSERT_FALSE(label.isNull());
    EXPECT_TRUE(QRect(QPoint(), picture.pixelSize()).contains(label))
        << "label " << label.x() << "," << label.y() << " " << label.width() << "x" << label.height();
    for (const Prim &t : picture.of(Prim::Text)) {
        if (t.a.x() >= 0)
            continue;  // the title, over the plotting area
        const QRect figure(picture.toPixels(t.a).toPoint(), textPixels(picture, t.text));
        EXPECT_FALSE(label.intersects(figure)) << "covers the axis figure " << t.text.toStdString();
    }
    for (const QRect &text : texts)
        EXPECT_FALSE(label.intersects(text)) << "covers the text at " << text.x() << "," << text.y();
}

// The stick stands on the marker's point and reaches its label's near edge.
void expectStickToLabel(const RecordingSurface &picture, const TradeMarker &m, const MarkerPlace &place)
{
    EXPECT_EQ(place.stick.p1(), picture.toPixels(QPointF(m.x, m.value)));
    const double end = place.stick.p2().y();
    EXPECT_TRUE(end == place.label.top() || end == place.label.bottom() + 1) << "the stick reaches its label";
    EXPECT_TRUE(place.stick.p1().x() >= place.label.left() && place.stick.p1().x() <= place.label.right() + 1)
        << "the label stands over its point";
}

} // namespace

TEST_F(ChartDrawingTest, EveryMarksLabelStandsWholeInThePictureClearOfTheAxisFigures)
{
    // A company of 40 weekdays closing at 10, 11, ... bought on its newest
    // day, whose stick rises from the top of a short window; a portfolio
    // worth from 9.000 to 12.000 bought on its first day, under a long
    // caption; the measuring line pressed on the newest close. Price
    // pictures of a small, a middle and a large screen, over 5, 15 and all
    // days.
    const std::vector<Quote> quotes = rising(40);
    add(7, quotes);
    const qint64 portfolio = PortfolioCodeBase + 1;
    add(portfolio, portfolioGrowingTo(300, 9000, 12000));
    std::vector<TradeOperation> companyBuy(1), portfolioBuy(1);
    companyBuy[0].operacionNum = BuyOperation;
    companyBuy[0].cantidad = 10;
    companyBuy[0].fecha = quotes.back().fecha;
    companyBuy[0].precio = quotes.back().ultimo;
    portfolioBuy[0] = companyBuy[0];
    portfolioBuy[0].cantidad = 2000;
    portfolioBuy[0].fecha = QDate(2000, 1, 1);
    portfolioBuy[0].valor = 9;

    const struct Case {
        QSize picture;
        double days;
    } cases[] = {{{380, 150}, 5},  {{380, 150}, 15},  {{380, 150}, 0},  {{590, 240}, 5},
                 {{590, 240}, 0},  {{1060, 470}, 5}, {{1060, 470}, 15}, {{1060, 470}, 0}};
    for (const Case &c : cases) {
        RecordingSurface picture(c.picture);
        panels.GraficaPrecios.Picture(&picture);
        options.MaximoDias = c.days;

        for (const bool isPortfolio : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << ", " << c.days
                                            << " days, " << (isPortfolio ? "portfolio" : "company"));
            picture.primitives.clear();
            draw(isPortfolio ? portfolio : 7, isPortfolio ? QStringLiteral("TOLVENA Ana") : QStringLiteral("EMPRESA"));
            TradeMarkers markers;
            if (isPortfolio)
                markers.placePortfolio(portfolioBuy, panels.GraficaPrecios, [](qint64) { return QStringLiteral("SANTANDER"); });
            else
                markers.placeCompany(companyBuy, panels.GraficaPrecios, false);
            ASSERT_EQ(markers.items().size(), 1u);
            const TradeMarker &m = markers.items().front();
            ASSERT_TRUE(m.labelShown);
            const MarkerPlace place = placeMarker(picture, m, textPixels(picture, m.caption), {});
            expectWholeAndClear(picture, place.label, {}, m.caption);
            expectStickToLabel(picture, m, place);

            // The measuring line pressed on the newest close, and on the
            // first day's.
            const double newest = panels.GraficaPrecios.storedValue(1, panels.GraficaPrecios.NumPoints());
            const double first = panels.GraficaPrecios.storedValue(1, 1);
            for (const QPointF &at : {QPointF(1000, newest), QPointF(0, first)}) {
                MeasuringLine measuring;
                measuring.mouseDown(MeasuringLine::LeftButton, at.x(), at.y(), false);
                const MeasuringLine::Mark &mark = measuring.Inicio();
                expectWholeAndClear(picture, placeMeasureLabel(picture, mark.at, textPixels(picture, mark.caption), {}), {},
                                    mark.caption);
            }
        }
    }
}

TEST_F(ChartDrawingTest, EveryMarksLabelStandsClearOfTheDatesAndTheExtremesOverThePicture)
{
    // The price panel's picture of a 640 x 480 screen, over all days, with
    // the texts that the window writes over it laid as it lays them there:
    // the first date from the first day on and the last ending at the
    // newest day along the bottom, the lowest figure left of the last date,
    // the highest figure at the top towards the right. A company's sale of
    // its newest day hangs from a price whose label would fall over the last
    // date; a portfolio's sale of its newest day, a little below its
    // highest, stands under a label that would lie under the highest
    // figure; the measuring line is pressed on the last date, on the
    // highest figure and just under it.
    const QSize size(472, 192);
    RecordingSurface picture(size);
    panels.GraficaPrecios.Picture(&picture);
    options.MaximoDias = 0;
    auto textsOver = [&](const ChartResult &r) {
        const int dateTop = int(std::lround(3345.0 / 3600 * size.height()));
        const int highestTop = int(std::lround(15.0 / 3600 * size.height()));
        const int designedLeft = int(std::lround((10620.0 - 3000) / 8850 * size.width()));
        const int plotEnd = int(std::lround(picture.toPixels(QPointF(1000, 0)).x()));
        const QSize first = textPixels(picture, r.Fecha_Inicio), last = textPixels(picture, r.Fecha_Fin);
        const QSize lowest = textPixels(picture, r.Etiqueta_Minimo), highest = textPixels(picture, r.Etiqueta_Maximo);
        const QRect lastDate(QPoint(plotEnd - last.width(), dateTop), last);
        return TextsOver{QRect(QPoint(int(std::lround(picture.toPixels(QPointF(0, 0)).x())) + 1, dateTop), first), lastDate,
                         QRect(QPoint(std::min(designedLeft, lastDate.left() - 6 - lowest.width()), dateTop), lowest),
                         QRect(QPoint(std::min(designedLeft, size.width() - highest.width()), highestTop), highest)};
    };
    // The case asked for: the marker's label where it is designed to stand
    // (centred over its day, slid back inside the picture, three of its
    // heights from its point) lies whole in the picture, over the text.
    auto overText = [&](const TradeMarker &m, const QRect &text) {
        const QSize label = textPixels(picture, m.caption) + QSize(4, 2);
        const QPointF point = picture.toPixels(QPointF(m.x, m.value));
        const int top = int(std::lround(point.y())) + (m.rising ? -4 : 3) * label.height();
        const int left = std::min(int(std::lround(point.x() - label.width() / 2.0)), size.width() - label.width());
        const QRect designed(QPoint(left, top), label);
        return QRect(QPoint(), size).contains(designed) && designed.intersects(text);
    };
    // The value whose marker's designed label has its top at `top`.
    auto valueWithLabelAt = [&](const QString &caption, bool rising, int top) {
        const int height = textPixels(picture, caption).height() + 2;
        return picture.toUser(QPointF(0, top + (rising ? 4 : -3) * height)).y();
    };
    auto expectMarksClear = [&](const TradeMarkers &markers, const TextsOver &texts) {
        for (const TradeMarker &m : markers.items()) {
            const MarkerPlace place = placeMarker(picture, m, textPixels(picture, m.caption), texts);
            expectWholeAndClear(picture, place.label, texts, m.caption);
            expectStickToLabel(picture, m, place);
        }
        // Pressed on them, or just under the highest figure's middle or its
        // left edge: moved off the text, the label also keeps clear of the
        // circle drawn around its point.
        const QRect &highest = texts[3];
        for (const QPoint &pixel : {texts[1].center(), highest.center(), QPoint(highest.center().x(), highest.bottom() + 1),
                                    QPoint(highest.left() - 1, highest.bottom() + 1)}) {
            SCOPED_TRACE(QStringLiteral("pressed at %1,%2").arg(pixel.x()).arg(pixel.y()).toStdString());
            MeasuringLine measuring;
            const QPointF at = picture.toUser(QPointF(pixel));
            measuring.mouseDown(MeasuringLine::LeftButton, at.x(), at.y(), false);
            const MeasuringLine::Mark &mark = measuring.Inicio();
            const QRect label = placeMeasureLabel(picture, mark.at, textPixels(picture, mark.caption), texts);
            expectWholeAndClear(picture, label, texts, mark.caption);
            EXPECT_FALSE(label.intersects(outlinePixels(measureCircle(picture, mark.at))))
                << "covers its circle: label " << label.x() << "," << label.y() << " " << label.width() << "x" << label.height();
        }
    };

    {
        SCOPED_TRACE("a company's sale over the last date");
        const std::vector<Quote> quotes = rising(40);
        add(7, quotes);
        const ChartResult r = draw(7);
        const TextsOver texts = textsOver(r);
        std::vector<TradeOperation> sale(1);
        sale[0].operacionNum = SaleOperation;
        sale[0].cantidad = -5;
        sale[0].fecha = quotes.back().fecha;
        // The label's bottom on the last date's.
        const int height = textPixels(picture, QStringLiteral(" V 5 ")).height() + 2;
        sale[0].precio = valueWithLabelAt(QStringLiteral(" V 5 "), false, texts[1].bottom() + 1 - height);
        TradeMarkers markers;
        markers.placeCompany(sale, panels.GraficaPrecios, false);
        ASSERT_EQ(markers.items().size(), 1u);
        ASSERT_EQ(markers.items().front().caption, QStringLiteral(" V 5 "));
        ASSERT_TRUE(overText(markers.items().front(), texts[1])) << "the case";
        expectMarksClear(markers, texts);
    }
    {
        SCOPED_TRACE("a portfolio's sale under the highest figure");
        // Its newest value found on a first drawing of the same scale.
        const qint64 portfolio = PortfolioCodeBase + 1;
        std::vector<Quote> quotes = portfolioGrowingTo(300, 9000, 12000);
        quotes.push_back(quotes.back());
        quotes.back().fecha = quotes.back().fecha.addDays(1);
        quotes.back().anterior = 12000;
        add(portfolio, quotes);
        const TextsOver probe = textsOver(draw(portfolio, QStringLiteral("TOLVENA Ana")));
        // The label's top on the highest figure's.
        const double newest = valueWithLabelAt(QStringLiteral(" V 500 ADOLFO DOM. "), true, probe[3].top());
        ASSERT_GT(newest, 9000);
        ASSERT_LT(newest, 12000);
        Quote &last = quotes.back();
        last.ultimo = last.maximo = last.minimo = last.efect = newest;
        add(portfolio + 1, quotes);
        const ChartResult r = draw(portfolio + 1, QStringLiteral("TOLVENA Ana"));
        ASSERT_DOUBLE_EQ(r.MaximoGrafica, 12000);
        const TextsOver texts = textsOver(r);
        std::vector<TradeOperation> sale(1);
        sale[0].operacionNum = SaleOperation;
        sale[0].cantidad = -500;
        sale[0].fecha = last.fecha;
        TradeMarkers markers;
        markers.placePortfolio(sale, panels.GraficaPrecios, [](qint64) { return QStringLiteral("ADOLFO DOM."); });
        ASSERT_EQ(markers.items().size(), 1u);
        ASSERT_EQ(markers.items().front().caption, QStringLiteral(" V 500 ADOLFO DOM. "));
        ASSERT_TRUE(overText(markers.items().front(), texts[3])) << "the case";
        expectMarksClear(markers, texts);
    }
}

TEST_F(ChartDrawingTest, TheMinimumsCandleIsDrawnOverEveryMonthLine)
{
    // 700 weekdays from 4 January 2016 in candles over every day, on the
    // price panel of a window of 800 x 600: more days than pixel columns.
    // The lowest low is on the first trading day of October 2017.
    std::vector<Quote> quotes = choppy(700);
    const QDate first(2016, 1, 4);
    QDate d = first;
    for (Quote &q : quotes) {
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
        q.fecha = d;
        d = d.addDays(1);
    }
    const auto lowest = std::find_if(quotes.begin(), quotes.end(),
                                     [](const Quote &q) { return q.fecha >= QDate(2017, 10, 1); });
    ASSERT_EQ(lowest->fecha, QDate(2017, 10, 2));
    lowest->minimo = 5;
    add(12, quotes);
    options.Candle = 1;
    const QColor monthColour = colorFromNumber(qint64(panels.GraficaPrecios.ColorCuadricula()) + 3158064);
    for (const bool logarithmic : {false, true}) {
        SCOPED_TRACE(logarithmic ? "logarithmic" : "linear");
        Globals::state().logaritmica = logarithmic;
        RecordingSurface picture(QSize(590, 222));
        panels.GraficaPrecios.Picture(&picture);
        const ChartResult r = draw(12);
        ASSERT_EQ(r.points, 700);
        ASSERT_EQ(r.MinimoGrafica, 5);
        const double low = ToLogScale(5, logarithmic);

        size_t lastMonthLine = 0, months = 0;
        std::optional<size_t> wick;
        for (size_t k = 0; k < picture.primitives.size(); ++k) {
            const Prim &p = picture.primitives[k];
            if (p.kind != Prim::Line || p.a.x() != p.b.x())
                continue;
            if (p.color == monthColour) {
                lastMonthLine = k;
                ++months;
            } else if (p.color == paletteColor(0) && std::min(p.a.y(), p.b.y()) == low) {
                wick = k;
            }
        }
        ASSERT_GE(months, 30u);
        ASSERT_TRUE(wick) << "the minimum's candle is drawn";
        EXPECT_GT(*wick, lastMonthLine) << "a month line is drawn over the minimum's candle";
    }
}

} // namespace
