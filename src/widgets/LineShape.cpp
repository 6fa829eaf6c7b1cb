/*
 * Draws a straight line as a widget that covers only the line's bounding box. Every setter stores
 * its values and calls place, which moves and resizes the widget; paintEvent draws in widget
 * pixels by subtracting the widget's position.
 */
#include "widgets/LineShape.h"

#include <QPainter>
#include <algorithm>

LineShape::LineShape(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    place();
}

void LineShape::setX1(int v) { setPoints(v, y1_, x2_, y2_); }
void LineShape::setY1(int v) { setPoints(x1_, v, x2_, y2_); }
void LineShape::setX2(int v) { setPoints(x1_, y1_, v, y2_); }
void LineShape::setY2(int v) { setPoints(x1_, y1_, x2_, v); }

void LineShape::setPoints(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    place();
}

void LineShape::setBorderColor(const QColor &color)
{
    color_ = color;
    update();
}

void LineShape::setBorderWidth(int pixels)
{
    // Zero or negative widths become one pixel.
    width_ = std::max(1, pixels);
    place();
}

// The widget covers just the line's bounding box, widened by the pen.
void LineShape::place()
{
    // Example: width 3 gives pad 1, so a line from (10,20) to (50,20) gets the geometry
    // (9,19,43,3).
    const int pad = (width_ - 1) / 2;
    const int left = std::min(x1_, x2_) - pad;
    const int top = std::min(y1_, y2_) - pad;
    setGeometry(left, top, std::abs(x2_ - x1_) + width_, std::abs(y2_ - y1_) + width_);
    update();
}

void LineShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPen pen(color_);
    pen.setWidth(width_);
    p.setPen(pen);
    const QPoint origin = pos();
    p.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}
