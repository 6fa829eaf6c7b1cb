// The pixels that a shape's outline covers where the window paints it with
// a one-pixel pen and no antialiasing: every pixel from the one holding the
// shape's top left corner to the one holding its bottom right corner.
#pragma once

#include <QRect>
#include <QRectF>
#include <cmath>

inline QRect outlinePixels(const QRectF &shape)
{
    return QRect(QPoint(int(std::floor(shape.left())), int(std::floor(shape.top()))),
                 QPoint(int(std::floor(shape.right())), int(std::floor(shape.bottom()))));
}
