// The units in which the windows are laid out: twips (15 to a pixel) for
// positions and sizes, and colour numbers written &H00BBGGRR, where the
// values from &H80000000 up name a colour of the system palette.
#pragma once

#include <QColor>
#include <QRect>

constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
constexpr int twips(int value)
{
    return value >= 0 ? (value + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-value + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int toTwips(int pixels) { return pixels * kTwipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// A colour number: &H00BBGGRR, or a system colour (&H80000000 + index) read
// from the application's palette.
QColor vbColor(quint32 value);

// System colours by the index they carry above &H80000000.
namespace SysColor {
constexpr quint32 ButtonFace = 0x8000000F;
constexpr quint32 ButtonText = 0x80000012;
constexpr quint32 WindowBackground = 0x80000005;
constexpr quint32 WindowText = 0x80000008;
constexpr quint32 Highlight = 0x8000000D;
constexpr quint32 HighlightText = 0x8000000E;
} // namespace SysColor
