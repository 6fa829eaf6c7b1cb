// The old toolkit's unit of length: window designs and the picture box's
// default scale measure in twips, 15 to a pixel.
#pragma once

#include <cmath>

inline constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
inline double pixelsToTwips(int pixels) { return double(pixels) * TwipsPerPixel; }
