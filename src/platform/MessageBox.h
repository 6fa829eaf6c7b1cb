// The program's message box, and the placing of every box over the window
// it speaks for.
#pragma once

#include <QMessageBox>

class MessageText;

// A message box whose text is shown exactly as it was given, in plain text,
// wrapped at the box's edge: a word too long for a line (a file's path, a
// cut name, a server's token) is broken wherever the edge falls, never by
// characters put into it. What a user selects or copies from the box is the
// message itself. The box takes the width the toolkit's own message box
// would (one line while it fits half the screen, then wrapped, never wider
// than the screen), and knows it before it is first shown, so that it can be
// placed then (placeBoxOver).
class MessageBox : public QMessageBox {
public:
    MessageBox(QWidget *owner, const QString &text);

    // Sizes the box to its text, icon, buttons and title; done again as it
    // shows and when its font or style changes.
    void fitToText();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MessageText *text_;
};

// Places a box or a dialog, sized but not yet shown, over the window it
// speaks for: its middle on the middle of that window as the program placed
// it (or on the screen's middle without one), inside the screen. Done before
// the box's own window is made, so that it is made where it stands: a window
// moved once made may be reported by a window manager that has just mapped
// it at the screen's corner, and whatever is placed over it lands there.
// For the same reason the owner's place is read from the owner's own
// geometry, not from where the window system last reported its window.
void placeBoxOver(QWidget *box, QWidget *owner);
