#include "charts/ChartPanels.h"

#include "text/Colors.h"

void setUpChartPanels(ChartPanels &panels, DrawSurface *prices, DrawSurface *turnover, DrawSurface *indicator)
{
    ChartPanel &p = panels.GraficaPrecios;
    ChartPanel &v = panels.GraficaVolumen;
    ChartPanel &i = panels.GraficaIndicador;
    for (ChartPanel *g : {&p, &v, &i})
        g->tipo(2);

    p.ColorCuadricula(6332608);  // &H60A0C0
    p.ColorLinea(1, 16719920);   // close, &HFF2030
    p.ColorLinea(2, 1127423);    // high, &H1133FF
    p.ColorLinea(3, 192);        // low, &H0000C0
    p.ColorLinea(8, 14729328);   // day's average price, &HE0C070
    p.ColorLinea(7, 4504439);    // second average, &H44BB77
    p.ColorLinea(4, 6736930);    // first average, &H66CC22

    // The indicators and their reference lines keep their own scale; only
    // prices take the logarithmic one.
    i.followsLogScale(false);
    i.ColorLinea(1, double(colorNumber(paletteColor(1))));
    i.ColorLinea(2, double(colorNumber(paletteColor(4))));
    i.ColorLinea(3, double(colorNumber(paletteColor(0))));

    p.ColorLinea(5, 16777215);
    p.ColorLinea(6, 16777215);
    p.GruesoLinea(4, 1);
    p.GruesoLinea(7, 1);
    p.GruesoLinea(8, 1);

    v.ColorCuadricula(8437952);  // &H80C0C0
    v.ColorLinea(1, 16724787);   // turnover, &HFF3333
    v.ColorLinea(2, 0);

    p.Picture(prices);
    v.Picture(turnover);
    i.Picture(indicator);

    p.mascara(QStringLiteral("##0.##"));
    v.mascara(QStringLiteral("#####0"));
}
