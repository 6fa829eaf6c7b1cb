// Colours as the designs give them: colour numbers red + 256 x green +
// 65536 x blue, written &H00BBGGRR, and the standard 16-colour palette.
#pragma once

#include <QColor>

// The colour of a colour number. Numbers with the high bit set
// (&H80000000 + n) name the user's system colours and map to the
// application palette (5 window background, 8 window text, &HF button face,
// &H12 button text, &HD highlight, ...).
QColor colorFromNumber(qint64 number);
// The colour number of a colour (red + 256 x green + 65536 x blue).
qint64 colorNumber(const QColor &color);
// The standard palette by index 0 to 15 (0 black, 1 dark blue, 2 dark green,
// 4 dark red, 7 light grey, 15 white); other indexes give black.
QColor paletteColor(int index);
