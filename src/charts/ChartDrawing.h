// The chart of one company or of a user's portfolio: its quote rows are read
// into a series, the newest days (or all of them) become the points of the
// price, turnover and indicator panels, splits are neutralised on request,
// the panels are drawn with the price scale and grid, and the figures around
// the chart are returned as texts for the window to show.
#pragma once

#include "charts/ChartFigures.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

class Database;
class QuoteSeries;
struct ChartPanels;

// What the window's check boxes and boxes ask for.
struct ChartOptions {
    // The values of the series boxes 1 to 6 (high, low, close, first
    // average, second average, day's average price), used as factors of
    // their sets; index 0 is unused.
    std::array<double, 7> Check2{};
    // The lengths in days of the two moving averages, the curves of the
    // boxes "30 días" (the first) and "9 días" (the second). Both averages
    // are exponential: each close moves one 2 / (length + 1) of the way
    // towards it (AverageRule::Exponential); they also make the MACD.
    QString Mediat1 = QStringLiteral("30");  // length of the first average
    QString Mediat2 = QStringLiteral("9");   // length of the second average
    double Candle = 0;                       // 1 draws the prices as candles
    bool Splits = false;                     // neutralise splits
    QString TipoIndicador = QStringLiteral("0");  // "0" MACD, "1" RSI, "2" momentum, "3" stochastic
    bool indicatorVisible = false;           // the indicator panel is shown
    double MaximoDias = 0;                   // the newest days to draw; 0 or below, all
};

struct ChartResult {
    bool hasRows = false;
    // The texts of the labels; blank for a company without rows.
    HeaderFigures header;
    QString Fecha_Inicio;
    QString Fecha_Fin;
    QString Etiqueta_Porcentaje_total;
    QString Etiqueta_Maximo;
    QString Etiqueta_Minimo;
    // One line per split neutralised in the window.
    QString Noticias;
    // The highest high and the lowest low drawn, at the newest price level.
    double MaximoGrafica = 0;
    double MinimoGrafica = 0;
    // The product of the split ratios found in the window.
    double splitFactor = 1;
    QDate firstDate;
    QDate lastDate;
    int points = 0;
    // The real prices of the price panel's horizontal grid lines.
    std::vector<double> gridLevels;
};

class ChartDrawing {
public:
    ChartDrawing(ChartPanels &panels, const ChartOptions &options) : panels_(panels), options_(options) {}

    // Draws the rows of `code` under `title`, reading them unless the
    // panels hold them already (see QuoteSeriesCache).
    ChartResult draw(Database &db, qint64 code, const QString &title);
    // Draws a series already loaded (rows 1 to recordcount, oldest first).
    ChartResult draw(QuoteSeries &series, const QString &title);

private:
    void drawEmpty(const QString &title);
    void setUpPanels(double points, const QString &title);
    void fillPoints(QuoteSeries &series, ChartResult &result);
    void drawPanels(ChartResult &result);
    // Drawn after the price panel, with its margin.
    void drawTurnover();

    ChartPanels &panels_;
    const ChartOptions options_;

    // Working values of one drawing.
    double numPoints_ = 0;
    double maximo_ = 0;
    double minimo_ = 0;
    double baseClose_ = 0;
    double firstDrawnClose_ = 0;
    double lastDrawnClose_ = 0;
    bool anyDrawn_ = false;
};
