#include "charts/MarkPlacement.h"

#include "charts/ChartPanel.h"
#include "charts/MeasuringLine.h"
#include "charts/OperationMarkers.h"
#include "platform/DrawSurface.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The left edges a label may take: inside the picture and right of the
// axis' figures, unless the picture is too narrow for both; a label wider
// than the picture starts at its left edge.
struct LeftEdges {
    int low = 0;
    int high = 0;
    int nearest(int left) const { return std::max(low, std::min(left, high)); }
};

LeftEdges leftEdges(const DrawSurface &picture, int width)
{
    const int pictureWidth = picture.pixelSize().width();
    const double figuresEnd = picture.toPixels(QPointF(ChartPanel::kFiguresEnd, 0)).x();
    int low = std::isfinite(figuresEnd) ? std::max(0, int(std::ceil(figuresEnd))) : 0;
    if (low + width > pictureWidth)
        low = 0;
    return {low, pictureWidth - width};
}

// The label's left edge, centred on `x` where that fits.
int labelLeft(const DrawSurface &picture, double x, int width)
{
    return leftEdges(picture, width).nearest(int(std::lround(x - width / 2.0)));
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

bool clearOf(const QRect &label, const TextsOver &texts)
{
    return std::none_of(texts.begin(), texts.end(), [&label](const QRect &t) { return label.intersects(t); });
}

// A height a label may stand at, with what taking it costs (the pixels it
// moves the label from where it was designed, or more) and, for a marker,
// the way its stick goes there.
struct TopChoice {
    int top;
    int cost;
    bool rising = false;
};

struct Placed {
    QRect label;
    bool rising = false;
};

// The label clear of every text over the picture at the least cost: at one
// of the heights in `tops`, at its designed left edge or slid sideways just
// off a text (a pixel moved sideways costs two, and the label stays over
// the column `x` of its point). The designed place when it is clear, or
// when no place is.
Placed clearPlace(const DrawSurface &picture, const Placed &designed, double x, const TextsOver &texts,
                  const std::vector<TopChoice> &tops)
{
    if (clearOf(designed.label, texts))
        return designed;
    const QSize size = designed.label.size();
    const LeftEdges edges = leftEdges(picture, size.width());
    std::vector<int> lefts{designed.label.left()};
    for (const QRect &t : texts)
        for (const int left : {t.left() - size.width(), t.right() + 1})
            if (const int kept = edges.nearest(left); x >= kept && x <= kept + size.width())
                lefts.push_back(kept);
    std::optional<Placed> best;
    int bestCost = 0;
    for (const TopChoice &choice : tops)
        for (const int left : lefts) {
            const QRect label(QPoint(left, choice.top), size);
            const int cost = choice.cost + 2 * std::abs(left - designed.label.left());
            if ((!best || cost < bestCost) && clearOf(label, texts)) {
                best = Placed{label, choice.rising};
                bestCost = cost;
            }
        }
    return best.value_or(designed);
}

// The heights just above and just below each text, for a label of `height`.
std::vector<int> besideTexts(const TextsOver &texts, int height)
{
    std::vector<int> tops;
    for (const QRect &t : texts) {
        tops.push_back(t.top() - height);
        tops.push_back(t.bottom() + 1);
    }
    return tops;
}

// The pixel rows around a point, first to last, that a label moved off its
// designed place stays clear of, so that it never covers its point.
struct PointRows {
    int first;
    int last;
};

// The heights a label of `height` may take off the texts on one side of its
// point (`above` it or below it): `from`, where it stands on that side, and
// just above or below each text, each inside the picture and clear of the
// point's rows; one costs `cost` and the pixels it moves from `from`.
void addSide(std::vector<TopChoice> &tops, const DrawSurface &picture, const TextsOver &texts, int height, PointRows point,
             bool above, int from, int cost)
{
    std::vector<int> heights = besideTexts(texts, height);
    heights.insert(heights.begin(), from);
    for (const int top : heights)
        if (fitsHeight(picture, top, height) && (above ? top + height <= point.first : top > point.last))
            tops.push_back({top, std::abs(top - from) + cost, above});
}

} // namespace

bool placeablePixel(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < 1e6 && std::abs(p.y()) < 1e6;
}

MarkerPlace placeMarker(const DrawSurface &picture, const TradeMarker &marker, QSize captionSize, const TextsOver &texts)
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
    const Placed designed{QRect(QPoint(labelLeft(picture, base.x(), size.width()), insideHeight(picture, topFor(rising), size.height())), size),
                          rising};

    // Off a text: along the stick, which keeps at least a label's height
    // (the designed place may be shorter, slid inside the picture), or on a
    // stick turned the other way, which costs as much as moving the label
    // the stick's length.
    std::vector<TopChoice> tops;
    if (fitsHeight(picture, designed.label.top(), size.height()))
        tops.push_back({designed.label.top(), 0, rising});
    const PointRows point{baseY - size.height(), baseY + size.height() - 1};
    for (const bool way : {rising, !rising})
        addSide(tops, picture, texts, size.height(), point, way, insideHeight(picture, topFor(way), size.height()),
                way == rising ? 0 : stick);
    const Placed place = clearPlace(picture, designed, base.x(), texts, tops);
    // The stick reaches the label's near edge, wherever the label went.
    const double end = place.rising ? place.label.top() + size.height() : place.label.top();
    return {QLineF(base, QPointF(base.x(), end)), place.label};
}

QRect placeMeasureLabel(const DrawSurface &picture, const QPointF &at, QSize captionSize, const TextsOver &texts)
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
    const Placed designed{QRect(QPoint(labelLeft(picture, p.x(), captionSize.width()), top), captionSize)};
    // Off a text: above or below the circle drawn around the point, just
    // off it or just off a text, at the cost of the pixels moved.
    const QRectF circle = measureCircle(picture, at);
    // The rows that the circle's outline covers.
    const PointRows point{int(std::floor(circle.top())), int(std::floor(circle.bottom()))};
    std::vector<TopChoice> tops;
    for (const bool above : {true, false}) {
        const int from = above ? point.first - captionSize.height() : point.last + 1;
        addSide(tops, picture, texts, captionSize.height(), point, above, from, std::abs(from - top));
    }
    return clearPlace(picture, designed, p.x(), texts, tops).label;
}

QRectF measureCircle(const DrawSurface &picture, const QPointF &at)
{
    const QPointF p = picture.toPixels(at);
    const double width = MeasuringLine::CircleWidth;
    const double height = MeasuringLine::CircleHeight;
    return QRectF(p.x() - width / 2, p.y() - height / 2, width, height);
}
