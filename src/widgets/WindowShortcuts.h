// Shortcuts of a window that win over the box that has the focus: a text
// box takes Ctrl+Z as its undo before any shortcut of its window is looked
// at, so a window whose own commands sit on such keys must claim them first.
#pragma once

#include <QList>

class QAction;
class QWidget;

// While `window` is active, the shortcuts of `actions` run whatever control
// of the window has the focus. The claim lasts as long as the window.
void claimWindowShortcuts(QWidget *window, const QList<QAction *> &actions);
