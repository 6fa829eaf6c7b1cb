/*
 * Keeps a surface's user scale, current position, colours and pen width, and turns each public
 * drawing call into the protected primitives a concrete surface supplies. Until the first scale
 * change the scale follows the pixel size in twips. enterUserScale then fixes those values, and
 * conversions divide by the scale width and height. Public calls drop non-finite coordinates
 * before any primitive runs and move the current position to the last point drawn.
 */
#include "platform/DrawSurface.h"

#include <cmath>

namespace {

bool isFinite(double a) { return std::isfinite(a); }
bool isFinite(double a, double b, double c, double d) { return isFinite(a) && isFinite(b) && isFinite(c) && isFinite(d); }
// Zero is refused as well, since toPixels divides by the scale width and height.
bool usableScale(double v) { return std::isfinite(v) && v != 0.0; }

} // namespace

DrawSurface::DrawSurface() = default;

double DrawSurface::ScaleWidth() const
{
    if (userScale_)
        return scaleWidth_;
    const int px = pixelSize().width();
    // A surface of zero or negative width measures as if one pixel wide, so the twips value never
    // comes from a size of zero.
    return pixelsToTwips(px > 0 ? px : 1);
}

double DrawSurface::ScaleHeight() const
{
    if (userScale_)
        return scaleHeight_;
    const int px = pixelSize().height();
    return pixelsToTwips(px > 0 ? px : 1);
}

void DrawSurface::enterUserScale()
{
    if (userScale_)
        return;
    // These run while userScale_ is still false, so they read the twips in force; setting the flag
    // first would capture the stored defaults of 1 instead.
    scaleWidth_ = ScaleWidth();
    scaleHeight_ = ScaleHeight();
    scaleLeft_ = 0;
    scaleTop_ = 0;
    userScale_ = true;
}

void DrawSurface::setScaleLeft(double v)
{
    if (!isFinite(v))
        return;
    enterUserScale();
    scaleLeft_ = v;
}

void DrawSurface::setScaleTop(double v)
{
    if (!isFinite(v))
        return;
    enterUserScale();
    scaleTop_ = v;
}

void DrawSurface::setScaleWidth(double v)
{
    if (!usableScale(v))
        return;
    enterUserScale();
    scaleWidth_ = v;
}

void DrawSurface::setScaleHeight(double v)
{
    if (!usableScale(v))
        return;
    enterUserScale();
    scaleHeight_ = v;
}

void DrawSurface::Scale(double x1, double y1, double x2, double y2)
{
    // Reversed corners are allowed and give a negative extent: Scale(0, 100, 10, 0) makes the
    // height -100, so y grows upward.
    if (!isFinite(x1, y1, x2, y2) || x2 == x1 || y2 == y1)
        return;
    // All four values are set here, so no snapshot of the twips through enterUserScale is needed.
    userScale_ = true;
    scaleLeft_ = x1;
    scaleTop_ = y1;
    scaleWidth_ = x2 - x1;
    scaleHeight_ = y2 - y1;
}

void DrawSurface::Cls()
{
    clearArea(backColor_);
    currentX_ = 0;
    currentY_ = 0;
}

void DrawSurface::Line(double x1, double y1, double x2, double y2)
{
    Line(x1, y1, x2, y2, foreColor_);
}

void DrawSurface::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    if (!isFinite(x1, y1, x2, y2))
        return;
    drawLine(QPointF(x1, y1), QPointF(x2, y2), color, drawWidth_);
    currentX_ = x2;
    currentY_ = y2;
}

void DrawSurface::Lines(const std::vector<QLineF> &lines, const QColor &color)
{
    std::vector<QLineF> finite;
    finite.reserve(lines.size());
    for (const QLineF &l : lines)
        if (isFinite(l.x1(), l.y1(), l.x2(), l.y2()))
            finite.push_back(l);
    if (finite.empty())
        return;
    drawLines(finite, color, drawWidth_);
    // The position follows the last finite line, which may not be the last one given.
    currentX_ = finite.back().x2();
    currentY_ = finite.back().y2();
}

void DrawSurface::drawLines(const std::vector<QLineF> &lines, const QColor &color, int width)
{
    for (const QLineF &l : lines)
        drawLine(l.p1(), l.p2(), color, width);
}

void DrawSurface::Box(double x1, double y1, double x2, double y2, const QColor &color)
{
    if (!isFinite(x1, y1, x2, y2))
        return;
    drawBox(QPointF(x1, y1), QPointF(x2, y2), color, drawWidth_);
    currentX_ = x2;
    currentY_ = y2;
}

void DrawSurface::FilledBox(double x1, double y1, double x2, double y2, const QColor &color)
{
    if (!isFinite(x1, y1, x2, y2))
        return;
    fillBox(QPointF(x1, y1), QPointF(x2, y2), color);
    currentX_ = x2;
    currentY_ = y2;
}

void DrawSurface::FilledBoxes(const std::vector<std::pair<QPointF, QPointF>> &boxes, const QColor &color)
{
    std::vector<std::pair<QPointF, QPointF>> finite;
    finite.reserve(boxes.size());
    for (const auto &[a, b] : boxes)
        if (isFinite(a.x(), a.y(), b.x(), b.y()))
            finite.emplace_back(a, b);
    if (finite.empty())
        return;
    fillBoxes(finite, color);
    currentX_ = finite.back().second.x();
    currentY_ = finite.back().second.y();
}

void DrawSurface::fillBoxes(const std::vector<std::pair<QPointF, QPointF>> &boxes, const QColor &color)
{
    for (const auto &[a, b] : boxes)
        fillBox(a, b, color);
}

namespace {

QPointF centreOf(const QPoint &pixel) { return QPointF(pixel.x() + 0.5, pixel.y() + 0.5); }

} // namespace

void DrawSurface::FilledPixels(const std::vector<QRect> &pixels, const QColor &color)
{
    if (pixels.empty())
        return;
    fillPixels(pixels, color);
    // QRect::bottomRight is the last pixel inside the rectangle: QRect(0, 0, 4, 2) ends at pixel
    // (3, 1), whose centre (3.5, 1.5) is converted to user units.
    const QPointF end = toUser(centreOf(pixels.back().bottomRight()));
    currentX_ = end.x();
    currentY_ = end.y();
}

void DrawSurface::fillPixels(const std::vector<QRect> &pixels, const QColor &color)
{
    for (const QRect &r : pixels)
        if (!r.isEmpty())
            fillBox(toUser(centreOf(r.topLeft())), toUser(centreOf(r.bottomRight())), color);
}

void DrawSurface::Print(const QString &text)
{
    // A non-finite position skips only the drawing; the move to the next line still happens.
    if (isFinite(currentX_) && isFinite(currentY_))
        drawText(QPointF(currentX_, currentY_), text, foreColor_);
    currentY_ += TextHeight(text);
    // Goes back to the scale's left edge rather than 0, so lines stay aligned after Scale.
    currentX_ = ScaleLeft();
}

double DrawSurface::TextWidth(const QString &text) const
{
    const QSize px = pixelSize();
    if (px.width() <= 0)
        return 0;
    // Pixels times user units per pixel: 40 px of text on a 200 px surface with ScaleWidth 1000
    // gives 200.
    return textPixels(text).width() * ScaleWidth() / px.width();
}

double DrawSurface::TextHeight(const QString &text) const
{
    const QSize px = pixelSize();
    if (px.height() <= 0)
        return 0;
    // With 20 px of text on 100 px and ScaleHeight -50, the result is -10.
    return textPixels(text).height() * ScaleHeight() / px.height();
}

QPointF DrawSurface::toPixels(const QPointF &user) const
{
    const QSize px = pixelSize();
    // Multiplies by the pixel size, so an empty surface maps every point to 0 rather than failing.
    return QPointF((user.x() - ScaleLeft()) * px.width() / ScaleWidth(),
                   (user.y() - ScaleTop()) * px.height() / ScaleHeight());
}

QPointF DrawSurface::toUser(const QPointF &pixels) const
{
    const QSize px = pixelSize();
    // The pixel size is the divisor here, so a missing size is floored at one.
    const double w = px.width() > 0 ? px.width() : 1;
    const double h = px.height() > 0 ? px.height() : 1;
    return QPointF(ScaleLeft() + pixels.x() * ScaleWidth() / w, ScaleTop() + pixels.y() * ScaleHeight() / h);
}
