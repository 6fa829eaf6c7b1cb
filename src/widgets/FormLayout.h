// Placing and sizing windows the way their designs were measured: in twips,
// 15 to a pixel, with the full-screen windows drawn at 12000 x 9750 twips.
#pragma once

#include "platform/Twips.h"

#include <QFont>

class QWidget;

inline constexpr double DesignWidthTwips = 12000;
inline constexpr double DesignHeightTwips = 9750;

// Places the window in the middle of its screen.
void CenterForm(QWidget *window);

// Scales every control of a full-screen window by the ratio of the window's
// present size to the reference size: the design size when `referenceFlag`
// is 0, else the size recorded by the previous call (of any window). Tops and
// lefts always scale; a label's width scales, and its height only when it has
// a frame, a label without one being sized to its text instead, unless its
// caption is centred, right-aligned or wrapped (laid out to a width): such a
// label keeps its box, scaled in width and height; every other control
// scales in width and height. Controls are the named child widgets at
// any depth (toolkit-internal parts, named "qt_...", and popups are left
// alone). Records the window's size for the next call.
void ScaleFormControls(QWidget *window, int referenceFlag);

#include <QRect>
// A rectangle given in twips, in pixels.
inline QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Names a control as the window's design names it; an element of a control
// array also carries its index in the property "Index".
template <class W> W *named(W *w, const QString &name, int index = -1)
{
    w->setObjectName(name);
    if (index >= 0)
        w->setProperty("Index", index);
    return w;
}

// The font of the windows' texts: the designs' fonts are not on Linux, so
// every window writes in DejaVu Sans at the design's size in points.
inline QFont windowFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
