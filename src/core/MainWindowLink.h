// What the windows of the other subsystems read or drive of the main window.
// The main window implements it and registers itself at start-up, so that
// lower folders never include the main window's own header.
#pragma once

#include <QIcon>
#include <QString>

class QWidget;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // The current-company box: the full name of the company shown, or the
    // portfolio pseudo-company's name.
    virtual QString currentCompanyName() const = 0;
    // Writes a name into the current-company box; its change handler looks
    // the company up and charts it.
    virtual void setCurrentCompanyName(const QString &name) = 0;
    // The main window's own icon, which several dialogs take as theirs.
    virtual QIcon windowIcon() const = 0;
    // The one-second timer of the online indicator.
    virtual void setTimerEnabled(bool enabled) = 0;
    virtual bool timerEnabled() const = 0;
    // The main window as a parent for the windows it opens.
    virtual QWidget *widget() = 0;
    // The hidden box that receives the logged-in user's configuration string.
    virtual void setConfiguracion(const QString &) {}
};

// The registered main window, or null (tests and tools run without one).
MainWindowLink *mainWindowLink();
void setMainWindowLink(MainWindowLink *link);
