// Where the marks over the price panel stand in its picture, in whole
// pixels: an operation marker's stick and label, a measuring line's label.
// Each keeps its designed place where it fits (a marker's label centred
// over its day, on top of a rising stick or under a hanging one; a
// measuring label centred right above its point). Where it does not, the
// label is kept whole inside the picture, right of the value axis' figures
// and clear of the texts that the window writes over the picture (its
// dates, its highest and lowest figures): a stick that would carry its
// label past the top or the bottom turns the other way, a label that still
// crosses an edge is slid back along it, and one that lies over a text is
// moved the least way off it (along its stick, turned, or sideways as far
// as it stays over its point). A label moved so never covers its own
// point: a marker's keeps its stick at least a label high, a measuring
// label stays off the circle drawn around its point. The window paints and
// hit-tests the marks by these places.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <vector>

class DrawSurface;
struct TradeMarker;

struct MarkerPlace {
    QLineF stick;  // from the operation's point to the label
    QRect label;   // null, and no stick, when the point is not placeable
};

// The texts that stand over the picture, each as the rectangle it covers in
// the picture's pixels.
using TextsOver = std::vector<QRect>;

// A point in pixels that can be drawn at: finite and not far off any
// picture (a price outside a small logarithmic range is), so that rounding
// it to whole pixels cannot overflow.
bool placeablePixel(const QPointF &pixel);

// `picture` is the price panel's surface, in the scale it was drawn in;
// `captionSize` the caption's text in pixels, which the label frames with
// a pixel of border and of room on each side.
MarkerPlace placeMarker(const DrawSurface &picture, const TradeMarker &marker, QSize captionSize, const TextsOver &texts);
// A measuring label (as large as its caption's text) for the point `at` in
// the panel's scale; null when the point cannot be placed.
QRect placeMeasureLabel(const DrawSurface &picture, const QPointF &at, QSize captionSize, const TextsOver &texts);
// The circle drawn around a measuring line's point `at`, in pixels.
QRectF measureCircle(const DrawSurface &picture, const QPointF &at);
