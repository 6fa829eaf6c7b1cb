/*
 * Sets the box's text, then moves its caret to the start.
 */
#include "widgets/BoxText.h"

#include <QLineEdit>

void showBoxText(QLineEdit *box, const QString &text)
{
    box->setText(text);
    box->setCursorPosition(0);
}
