#include "widgets/WindowShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Watches the application's events for the shortcut check that precedes a
// key: a focused box of the window that would accept it (and so keep the
// key for itself) never sees it, and the window's shortcut runs.
class ShortcutClaim : public QObject {
public:
    ShortcutClaim(QWidget *window, const QList<QAction *> &actions) : QObject(window), window_(window)
    {
        for (QAction *a : actions)
            actions_ << a;
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget == window_ || widget->window() != window_)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QPointer<QAction> &a : actions_) {
            if (a && a->isEnabled() && a->shortcut() == pressed)
                return true; // left unaccepted: the shortcut map takes the key
        }
        return false;
    }

private:
    QWidget *window_;
    QList<QPointer<QAction>> actions_;
};

} // namespace

void claimWindowShortcuts(QWidget *window, const QList<QAction *> &actions) { new ShortcutClaim(window, actions); }
