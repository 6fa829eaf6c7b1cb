/*
 * Packs a colour into its colour number and maps palette indexes to fixed RGB values.
 */
#include "core/Colors.h"

#include <array>

qint64 colorNumber(const QColor &color)
{
    // Pure blue (0, 0, 255) gives 255 x 65536 = 16711680.
    return qint64(color.red()) + 256 * qint64(color.green()) + 65536 * qint64(color.blue());
}

QColor paletteColor(int index)
{
    static const std::array<QRgb, 16> palette = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128), qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255), qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    // Negative or too large indexes fall back to black, the same colour as index 0.
    return index >= 0 && index < 16 ? QColor(palette[size_t(index)]) : QColor(Qt::black);
}
