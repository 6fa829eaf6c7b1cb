#include "charts/MarkPlacement.h"

#include "charts/ChartPanel.h"
#include "charts/OperationMarkers.h"
#include "platform/DrawSurface.h"

#include <algorithm>
#include <cmath>

namespace {

// The label's left edge, centred on `x` where that fits: slid back inside
// the picture, and right of the axis' figures unless the picture is too
// narrow for both. A label wider than the picture starts at its left edge.
int labelLeft(const DrawSurface &picture, double x, int width)
{
    const int pictureWidth = picture.pixelSize().width();
    const double figuresEnd = picture.toPixels(QPointF(ChartPanel::kFiguresEnd, 0)).x();
    int low = std::isfinite(figuresEnd) ? std::max(0, int(std::ceil(figuresEnd))) : 0;
    if (low + width > pictureWidth)
        low = 0;
    const int left = int(std::lround(x - width / 2.0));
    return std::max(low, std::min(left, pictureWidth - width));
}

// The label's top edge kept inside the picture, from its top down where
// the picture is lower than the label.
int insideHeight(const DrawSurface &picture, int top, int height)
{
    return std::max(0, std::min(top, picture.pixelSize().height() - height));
}

bool fitsHeight(const DrawSurface &picture, int top, int height)
{
    return top >= 0 && top + height <= picture.pixelSize().height();
}

} // namespace

bool placeablePixel(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < 1e6 && std::abs(p.y()) < 1e6;
}

MarkerPlace placeMarker(const DrawSurface &picture, const TradeMarker &marker, QSize captionSize)
{
    const QPointF base = picture.toPixels(QPointF(marker.x, marker.value));
    if (!placeablePixel(base))
        return {};
    const QSize size(captionSize.width() + 4, captionSize.height() + 2);
    const int stick = 3 * size.height();
    const int baseY = int(std::lround(base.y()));
    // On top of a rising stick, below a hanging one.
    auto topFor = [&](bool rising) { return rising ? baseY - stick - size.height() : baseY + stick; };
    bool rising = marker.rising;
    if (!fitsHeight(picture, topFor(rising), size.height()) && fitsHeight(picture, topFor(!rising), size.height()))
        rising = !rising;
    const int top = insideHeight(picture, topFor(rising), size.height());
    const QRect label(QPoint(labelLeft(picture, base.x(), size.width()), top), size);
    // The stick reaches the label's near edge, wherever the label went.
    const double end = rising ? label.top() + size.height() : label.top();
    return {QLineF(base, QPointF(base.x(), end)), label};
}

QRect placeMeasureLabel(const DrawSurface &picture, const QPointF &at, QSize captionSize)
{
    const QPointF p = picture.toPixels(at);
    if (!placeablePixel(p))
        return QRect();
    const int y = int(std::lround(p.y()));
    // Centred right above the point, or right below it at the picture's top.
    int top = y - captionSize.height();
    if (top < 0)
        top = y;
    top = insideHeight(picture, top, captionSize.height());
    return QRect(QPoint(labelLeft(picture, p.x(), captionSize.width()), top), captionSize);
}
