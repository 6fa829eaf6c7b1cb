/*
 * Keeps the arrow colour as a member, repaints only when it changes, and draws the label's text
 * itself in that colour.
 */
#include "board/windows/BoardArrowCell.h"

#include <QPainter>

void BoardArrowCell::setArrowColor(const QColor &color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void BoardArrowCell::paintEvent(QPaintEvent *)
{
    // Nothing is drawn for an empty text.
    if (text().isEmpty())
        return;
    QPainter p(this);
    p.setPen(color_);
    p.setFont(font());
    p.drawText(contentsRect(), int(alignment()), text());
}
