// The figures shown around the chart, as texts: the newest day's change and
// close, the change of the day's average price, the split notes, the total
// change of the window, the extremes and the drawing time.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

class QuoteSeries;

// A label's caption and, when the figure sets one, its colour as an index of
// the standard palette (0 black, 1 dark blue, 4 dark red); without one the
// label keeps the colour it had.
struct ChartLabel {
    QString caption;
    std::optional<int> colour;

    bool operator==(const ChartLabel &) const = default;
};

struct HeaderFigures {
    ChartLabel porciento;      // the newest day's change, "+1,5 %"
    ChartLabel Ultimo_Cierre;  // the newest close, "12,30 €"
    ChartLabel Porciento_2;    // the day's average price against the day before
};

// From the stored values of the two newest rows of a series with rows; the
// cursor is left on row 1.
HeaderFigures headerFigures(QuoteSeries &series);

// One line of the split notes: "jueves, 5 de enero de 2006 : Split x  2"
// followed by CR LF.
QString splitNote(const QDate &date, double ratio);

// The change from the window's first close to the last drawn one, "###0.00"
// with no sign put in front; both closes are taken at one price level. A
// window whose first close is 0 is measured from its first drawn close; ""
// when there is no close to measure from.
QString totalChangeText(double baseClose, double firstDrawnClose, double lastDrawnClose);

// A price in euros as the extremes show it: "12,50 €".
QString euroText(double price);

// Seconds as the timing label shows them, "#0.###": 0.125 gives "0,125".
QString secondsText(double seconds);
