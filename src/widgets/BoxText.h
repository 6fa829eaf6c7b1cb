// Texts that the program puts into one-line boxes, shown from their start.
#pragma once

class QLineEdit;
class QString;

// Puts `text` into the box with the caret before its first character. A
// line edit given a text keeps its caret after the text and scrolls to keep
// the caret in view, so a text longer than the box would show only its end
// ("333333333333" of "4,12333333333"). Every box the program fills goes
// through here; a box the user is typing in is left to the user.
void showBoxText(QLineEdit *box, const QString &text);
