// Placing and sizing windows the way their designs were measured: in twips,
// 15 to a pixel, with the full-screen windows drawn at 12000 x 9750 twips.
#pragma once

#include "platform/Twips.h"

#include <QFont>
#include <QList>

class QLabel;
class QRect;
class QWidget;

inline constexpr double DesignWidthTwips = 12000;
inline constexpr double DesignHeightTwips = 9750;

// Places the window, frame included, in the middle of its screen's area
// (screenArea), moved up or left as far as its frame needs to stay on the
// screen: the placement of every window and box (placeWindow).
void CenterForm(QWidget *window);

// Scales a window larger than its screen down to it, its controls (as
// ScaleFormControls finds them: frames and other unnamed parts included),
// pictures and texts by one ratio, so that none of it stands off the
// screen and every frame still holds what it was drawn round; a window
// that fits is left as it is. A control the window makes later at its
// designed place is given the same scale by FitLaterControls. A window is
// fitted once: a second call leaves it as the first made it.
void FitFormToScreen(QWidget *window);
// Controls a fitted window makes later, placed and sized as designed, take
// the window's scale: places, sizes and fonts; a window that was not made
// smaller leaves them as they are.
void FitLaterControls(const QWidget *window, const QList<QWidget *> &controls);
// A designed length in pixels at the scale the window was fitted to.
int FittedLength(const QWidget *window, int pixels);

// Scales every control of a full-screen window by the ratio of the window's
// present size to the reference size: the design size when `referenceFlag`
// is 0, else the size recorded by the previous call (of any window). Tops and
// lefts always scale; a label's width scales, and its height only when it has
// a frame, a label without one being sized to its text instead, unless its
// caption is centred, right-aligned or wrapped (laid out to a width): such a
// label keeps its box, scaled in width and height; every other control
// scales in width and height. Controls are every part of the window that
// takes room, named or not, at any depth: the parts inside a frame or
// another container of the window too, but not the parts a toolkit widget
// makes and lays out itself (a scroll area's viewport and bars, a combo or
// spin box's line edit), which follow their owner, nor other windows. The
// fit to the screen takes the same controls. Records the window's size for
// the next call.
// The texts scale with a window smaller than the design size: each control's
// font is its designed size times the smaller of the two ratios to the design
// size (never larger than designed). Then every caption is fitted (fitText).
void ScaleFormControls(QWidget *window, int referenceFlag);

// Keeps the control's caption whole: its font goes back to the size the
// window's scale gives it and, while the caption does not fit its room, is
// made half a point smaller, down to a floor. The room of a label sized to
// its caption reaches to the next control on its right (or its container's
// edge), so that two such labels in a row never run into each other nor take
// each other's clicks; a label laid out in a box, or a button, has its box.
// The caption is never shortened.
void fitText(QWidget *control);
// Where the caption of a label or a button is drawn, in the control's pixels:
// a label's contents less its margin and indent, a button's text area;
// another control has no caption, and no room for one.
QRect captionRoom(QWidget *control);
// Writes the label's caption and fits it.
void setFittedText(QLabel *label, const QString &text);
// A control made after the window was scaled takes the scale of the one it
// copies (its font as scaled, before any fitting).
void copyTextScale(const QWidget *model, QWidget *control);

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
