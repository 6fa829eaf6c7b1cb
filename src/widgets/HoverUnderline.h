// The line under the label button that the pointer is over, in the windows
// other than the main window. One line is remembered program-wide, so a move
// over any window's background hides the line shown last.
#pragma once

#include <QColor>
#include <QString>

class QWidget;
class LineShape;

// "Subrallame" places `line` under `label` (left edge to right edge, at its
// bottom edge) in the label's text colour, shows it and remembers it. The
// main window's own tags do nothing. Any other tag, the empty one included,
// hides the line remembered last.
void HoverUnderline(const QString &tag, QWidget *label, LineShape *line);

// Places `line` under `label`: from its left edge to its right edge, at its
// bottom edge, in the line's container (which normally is the label's).
void placeUnderline(const QWidget *label, LineShape *line);
// The text colour of a label, which the line under it takes.
QColor labelTextColor(const QWidget *label);

// The line shown last (gUltimaLinea), or null: none shown yet, or its window
// has closed since.
LineShape *gUltimaLinea();
