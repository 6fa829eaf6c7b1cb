/*
 * Converts between colour numbers and QColor. colorFromNumber either splits a number into its red,
 * green and blue bytes or, when bit 31 is set, passes the low byte to systemColor, which reads a
 * role from the application palette. colorNumber packs a colour back into red + 256 × green +
 * 65536 × blue. paletteColor reads a fixed 16-entry table.
 */
#include "text/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace {

// The palette is read on every call, so later calls see any change to the application palette.
// Indexes without a case, 0x19 and above, fall back to the window colour.
QColor systemColor(int index)
{
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case 0x00: return p.color(QPalette::Button);          // scroll bars
    case 0x01: return p.color(QPalette::Dark);            // desktop
    case 0x02: return p.color(QPalette::Highlight);       // active title bar
    case 0x03: return p.color(QPalette::Mid);             // inactive title bar
    case 0x04: return p.color(QPalette::Window);          // menu bar
    case 0x05: return p.color(QPalette::Base);            // window background
    case 0x06: return p.color(QPalette::Shadow);          // window frame
    case 0x07: return p.color(QPalette::WindowText);      // menu text
    case 0x08: return p.color(QPalette::Text);            // window text
    case 0x09: return p.color(QPalette::HighlightedText); // title bar text
    case 0x0A: return p.color(QPalette::Button);          // active border
    case 0x0B: return p.color(QPalette::Button);          // inactive border
    case 0x0C: return p.color(QPalette::Mid);             // application workspace
    case 0x0D: return p.color(QPalette::Highlight);
    case 0x0E: return p.color(QPalette::HighlightedText);
    case 0x0F: return p.color(QPalette::Button);          // button face
    case 0x10: return p.color(QPalette::Dark);            // button shadow
    case 0x11: return p.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return p.color(QPalette::ButtonText);
    case 0x13: return p.color(QPalette::Disabled, QPalette::WindowText);
    case 0x14: return p.color(QPalette::Light);           // button highlight
    case 0x15: return p.color(QPalette::Shadow);          // 3D dark shadow
    case 0x16: return p.color(QPalette::Midlight);        // 3D light
    case 0x17: return p.color(QPalette::ToolTipText);
    case 0x18: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
    }
}

} // namespace

QColor colorFromNumber(qint64 number)
{
    // Only the low byte picks the system entry, so &H80000105 gives the same colour as &H80000005.
    if (number & 0x80000000LL)
        return systemColor(int(number & 0xFF));
    // Bits above the third byte are ignored: &H00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint64 colorNumber(const QColor &color)
{
    // Alpha is dropped. A colour obtained from a system number comes back as its RGB number, not
    // as &H80000000 + n. Example: red 1, green 2, blue 3 gives 1 + 512 + 196608 = 197121.
    return qint64(color.red()) + 256 * qint64(color.green()) + 65536 * qint64(color.blue());
}

QColor paletteColor(int index)
{
    static const std::array<QRgb, 16> palette = {
        qRgb(0, 0, 0),     qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),   qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255), qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),   qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    // Any index outside 0 to 15, negatives included, gives black, the same colour as index 0.
    return index >= 0 && index < 16 ? QColor(palette[size_t(index)]) : QColor(Qt::black);
}
