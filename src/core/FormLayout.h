// Placing and sizing windows the way their designs were measured: in twips
// (core/FormUnits.h), with the full-screen windows drawn at 12000 x 9750 twips.
#pragma once

#include "core/FormUnits.h"

class QWidget;

inline constexpr int DesignWidthTwips = 12000;
inline constexpr int DesignHeightTwips = 9750;

// Places the window in the middle of its screen.
void CenterForm(QWidget *window);

// Scales every control of a full-screen window by the ratio of the window's
// present size to the reference size: the design size when `referenceFlag`
// is 0, else the size recorded by the previous call (of any window). Tops and
// lefts always scale; a label's width scales, and its height only when it has
// a frame, a label without one being sized to its text instead; every other
// control scales in width and height. Controls are the named child widgets at
// any depth (toolkit-internal parts, named "qt_...", and popups are left
// alone). Records the window's size for the next call.
void ScaleFormControls(QWidget *window, int referenceFlag);
