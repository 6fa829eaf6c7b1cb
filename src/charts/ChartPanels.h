// The three chart panels of the main window (prices and averages, turnover
// bars, the technical indicator) with the indicators' running state and the
// quotes they show, and their fixed set-up: colours, pen widths and masks.
#pragma once

#include "charts/Indicators.h"
#include "charts/ChartPanel.h"
#include "charts/QuoteSeriesLoader.h"

class DrawSurface;

struct ChartPanels {
    ChartPanel GraficaPrecios;
    ChartPanel GraficaVolumen;
    ChartPanel GraficaIndicador;
    Indicators indicadores;
    // The quotes of the company on the panels.
    QuoteSeriesCache quotes;
};

// Gives the panels their fixed colours, pen widths and masks and binds them
// to their surfaces (the price, turnover and indicator picture boxes).
void setUpChartPanels(ChartPanels &panels, DrawSurface *prices, DrawSurface *turnover, DrawSurface *indicator);
