// The line under the label button that the pointer is over, in the windows
// other than the main window. One line is remembered program-wide, so a move
// over any window's background hides the line shown last.
#pragma once

#include <QString>

class QWidget;
class LineShape;

// "Subrallame" places `line` under `label` (left edge to right edge, at its
// bottom edge) in the label's text colour, shows it and remembers it. The
// main window's own tags do nothing. Any other tag, the empty one included,
// hides the line remembered last.
void HoverUnderline(const QString &tag, QWidget *label, LineShape *line);

// The line shown last (gUltimaLinea), or null: none shown yet, or its window
// has closed since.
LineShape *gUltimaLinea();
