// Texts that the program puts into one-line boxes, shown from their start.
#pragma once

class QLineEdit;
class QString;

// Puts `text` into the box with the caret before its first character. A
// line edit given a text keeps its caret after the text and scrolls to keep
// the caret in view, so a text longer than the box would show only its end
// ("333333333333" of "4,12333333333"). The boxes the program fills go
// through here; the folder boxes of the imports do not, keeping the caret
// after the folder so that the user goes on typing there.
void showBoxText(QLineEdit *box, const QString &text);
