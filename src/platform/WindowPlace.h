// Where the program's windows and boxes stand: the area of the screen they
// may take, the frame a window manager puts around them, and the one rule
// that places every one of them.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The area of the screen the window stands on that windows may take (the
// screen less the desktop's panels; the primary screen's before the window
// stands on any): what the full-screen windows fill, what every window and
// box is kept inside and what a box's width is measured against.
QRect screenArea(const QWidget *window);
// For tests only: the area every window is given from now on, as a screen of
// that size would give it; an empty rectangle gives back the real screen's.
void setScreenAreaForTests(const QRect &area);

// The frame a window manager puts around the window: none for a window it
// does not frame (frameless, a popup); the window's own once it is shown and
// framed; before, the frame the platform gives a native window as soon as it
// is made, where the platform knows it then (one that draws its frames
// itself, and the offscreen platform of the tests, which reports a frame
// too); else the frame the program's shown framed windows have (the same
// window manager draws them all), or with none shown a title bar and borders
// in the style's sizes, at least as large as a window manager's usual ones.
QMargins windowFrame(const QWidget *window);

// Places the window, at the size it will show with (a window not sized yet
// takes its size hint): its frame centred on the frame of the window it
// speaks for (`owner`'s window; the screen area's middle without one), then
// moved up or left as far as needed to keep the whole frame on the screen,
// and a frame as large as the screen at its top-left corner. Done before the
// window's native window is made, it is made where it stands: a window moved
// (or resized) once mapped may be sent by a window manager that has just
// framed it to the place it gave in between, the screen's corner. The
// owner's place is its own geometry, not where the window system last
// reported it.
void placeWindow(QWidget *window, const QWidget *owner = nullptr);

// Makes the window, its frame included, fill the screen's area (its origin
// is where a panel above or left of it ends): the place of every full-screen
// window.
void fillScreenArea(QWidget *window);
