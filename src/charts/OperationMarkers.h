// The buy and sale markers of the price panel: one stick and one caption
// label per operation, numbered as they are placed. A stick stands on the
// operation's price (on the charted value in the portfolio's view), and its
// label sits at the stick's free end. The set is a plain model: the window
// paints it over the panel and asks it which label a click or a hover hits.
#pragma once

#include "charts/TradeOperations.h"

#include <QString>
#include <functional>
#include <vector>

class ChartPanel;

struct TradeMarker {
    int index = 0;          // element number, 1 on; later elements lie in front
    int point = 0;          // the operation's day among the points drawn: the first
                            // on or after its date, 0 when none is that late
    double x = 0;           // horizontal position in the panel's scale: where the
                            // chart draws the point, 0 without one
    double value = 0;       // where the stick starts, in the panel's stored units
    bool rising = true;     // the stick rises from `value` and the label sits on top;
                            // otherwise it hangs down and the label hangs below it
    bool hasStick = true;
    bool hasLabel = true;
    bool labelShown = true;
    bool sale = false;      // a sale's label has a back colour of its own
    QString caption;
    QString tooltip;        // plain text
};

class TradeMarkers {
public:
    // Removes every stick and label placed so far (QuitarVerOperaciones);
    // the count is kept, the next placing resets it.
    void clear() { items_.clear(); }
    // The operations of one company: buys stand on their price with the
    // label on top, shown only when a point drawn is on or after their day;
    // sales hang from their price with the label below. Prices go through
    // the logarithmic scale when it is on. Rows of another code, or without
    // a date, get no marker and use no number.
    void placeCompany(const std::vector<TradeOperation> &rows, const ChartPanel &prices, bool logarithmic);
    // The operations of the whole portfolio: every marker stands on the
    // charted value of its day, with its label on top, and names the company
    // by the short name that `shortName` gives for its code.
    void placePortfolio(const std::vector<TradeOperation> &rows, const ChartPanel &prices,
                        const std::function<QString(qint64)> &shortName);
    // A clicked label (Compra_Click): a copy of it, without tooltip and
    // without stick, takes the next number, so it lies in front of every
    // other label, and the label clicked goes away. False when no label of
    // that number is there.
    bool bringToFront(int index);

    // In element order, which is the order of painting.
    const std::vector<TradeMarker> &items() const { return items_; }
    int NumMarcas() const { return numMarcas_; }

private:
    // A marker numbered next for `op`: its day, side, caption and tooltip.
    TradeMarker &add(const TradeOperation &op, const ChartPanel &prices);

    std::vector<TradeMarker> items_;
    int numMarcas_ = 0;
};
