// Colour numbers the other way round, and the standard 16-colour palette.
// Colour numbers become colours through vbColor (core/FormUnits.h).
#pragma once

#include <QColor>

// The colour number of a colour: red + 256 x green + 65536 x blue.
qint64 colorNumber(const QColor &color);
// The standard palette by index 0 to 15 (0 black, 1 dark blue, 2 dark green,
// 4 dark red, 7 light grey, 15 white); other indexes give black.
QColor paletteColor(int index);
