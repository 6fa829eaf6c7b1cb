#include "charts/OperationMarkers.h"

#include "charts/ChartPanel.h"
#include "charts/LogScale.h"
#include "text/RegionalNumbers.h"

#include <algorithm>

namespace {

// " C 200 " for a buy of 200 shares, " V 150 " for a sale of 150.
QString caption(const TradeOperation &op)
{
    return op.operacionNum == SaleOperation ? QStringLiteral(" V") + plainNumberText(-op.cantidad) + QStringLiteral(" ")
                                            : QStringLiteral(" C") + plainNumberText(op.cantidad) + QStringLiteral(" ");
}

bool marked(const TradeOperation &op)
{
    return (op.operacionNum == BuyOperation || op.operacionNum == SaleOperation) && op.fecha.isValid();
}

} // namespace

TradeMarker &TradeMarkers::add(const TradeOperation &op, const ChartPanel &prices)
{
    TradeMarker &m = items_.emplace_back();
    m.index = ++numMarcas_;
    // A marker stands at its day's own place on the drawing.
    m.point = prices.firstPointOn(op.fecha);
    m.x = m.point ? prices.pointX(m.point) : 0;
    m.sale = op.operacionNum == SaleOperation;
    m.caption = caption(op);
    m.tooltip = op.descripcion;
    return m;
}

void TradeMarkers::placeCompany(const std::vector<TradeOperation> &rows, const ChartPanel &prices, bool logarithmic)
{
    clear();
    numMarcas_ = 0;
    for (const TradeOperation &op : rows) {
        if (!marked(op))
            continue;
        TradeMarker &m = add(op, prices);
        m.value = ToLogScale(op.precio, logarithmic);
        m.rising = !m.sale;
        // A buy dated after the last day drawn has x = 0: its stick stands
        // at the edge, its label stays hidden.
        m.labelShown = m.sale || m.point > 0;
    }
}

void TradeMarkers::placePortfolio(const std::vector<TradeOperation> &rows, const ChartPanel &prices,
                                  const std::function<QString(qint64)> &shortName)
{
    clear();
    numMarcas_ = 0;
    for (const TradeOperation &op : rows) {
        if (!marked(op))
            continue;
        TradeMarker &m = add(op, prices);
        // The charted value of its day; 0 after the last day drawn.
        m.value = m.point ? prices.storedValue(1, m.point) : 0;
        m.rising = true;
        m.caption += (shortName ? shortName(op.valor) : QString()) + QStringLiteral(" ");
    }
}

bool TradeMarkers::bringToFront(int index)
{
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [index](const TradeMarker &m) { return m.index == index && m.hasLabel; });
    if (it == items_.end())
        return false;
    TradeMarker copy = *it;
    it->hasLabel = false;
    it->labelShown = false;
    const bool stickLeft = it->hasStick;
    if (!stickLeft)
        items_.erase(it);
    copy.index = ++numMarcas_;
    copy.hasStick = false;
    copy.hasLabel = true;
    copy.labelShown = true;
    copy.tooltip.clear();
    items_.push_back(std::move(copy));
    return true;
}
