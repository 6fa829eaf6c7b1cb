/*
 * Converts colour numbers written as &H00BBGGRR into QColor. Values with the top bit set are read
 * from the application's palette instead.
 */
#include "core/FormUnits.h"

#include <QGuiApplication>
#include <QPalette>

QColor vbColor(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        // Only the low byte selects the system colour. Any index not listed falls back to the
        // Window colour.
        switch (value & 0xFFu) {
        case 0x05: return palette.color(QPalette::Base);
        case 0x08: return palette.color(QPalette::Text);
        case 0x0D: return palette.color(QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x0F: return palette.color(QPalette::Button);
        case 0x10: return palette.color(QPalette::Dark);
        case 0x11: return palette.color(QPalette::PlaceholderText);
        case 0x12: return palette.color(QPalette::ButtonText);
        case 0x14: return palette.color(QPalette::Light);
        case 0x18: return palette.color(QPalette::ToolTipBase);
        case 0x17: return palette.color(QPalette::ToolTipText);
        default: return palette.color(QPalette::Window);
        }
    }
    // The red byte is lowest: 0x000000FF gives pure red, and 0x00FF0000 gives pure blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
