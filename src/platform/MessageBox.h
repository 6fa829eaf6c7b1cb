// The program's message box.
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
// placed then (placeWindow) and is never resized once its window is made:
// a window resized right after it is mapped may be sent by the window
// manager to where it stood while being framed, the screen's corner.
// Every key that answers the box answers it with its text clicked into.
class MessageBox : public QMessageBox {
public:
    MessageBox(QWidget *owner, const QString &text);

    // Sizes the box to its text, icon, buttons and title; done again as it
    // shows (to the same size) and when its font or style changes.
    void fitToText();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MessageText *text_;
};
