// The services that reach outside the program's own windows and data: boxes
// that ask the user, modal windows, the shell, the clock, downloads, random
// numbers and ending the program. The program reaches them through one
// registry so tests can put scripted forms in their place.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <memory>

class QWidget;

// Buttons, icons and answers of message boxes, with the old toolkit's values
// so that callers can combine them as before (vbYesNo + vbQuestion).
namespace Msg {
enum Buttons { OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum Icon { Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
} // namespace Msg

class Services {
public:
    virtual ~Services() = default;

    // A message box; `style` is buttons + icon. Returns the answer pressed.
    // The box stands over the window it speaks for: the innermost modal
    // window, else the active window, else the main window (the input box
    // likewise).
    virtual int msgBox(const QString &prompt, int style, const QString &title) = 0;
    // An input box; returns the text typed, or an empty text when cancelled.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    // Shows a window modally over the active one and returns when it closes
    // or hides. The window stays alive; the caller owns it.
    virtual void showModal(QWidget *window) = 0;
    // Opens an address with the desktop: web (http, https) and mail (mailto)
    // addresses only, never a local file or a command line. Returns false when
    // refused or failed. Windows call openWebAddress or openMailAddress, which
    // tell the user about a failure.
    virtual bool openUrl(const QUrl &url) = 0;
    // Opens a report that the program wrote into its program folder with the
    // desktop: only a file that isProgramReport accepts. Returns false when
    // refused or failed.
    virtual bool openProgramReport(const QString &path) = 0;
    virtual void beep() = 0;
    // The hourglass pointer on and off (see BusyCursor).
    virtual void setBusy(bool busy) = 0;
    virtual QDate today() = 0;
    virtual QDateTime now() = 0;
    // Milliseconds since some fixed start, for measuring durations.
    virtual qint64 elapsedMs() = 0;
    // A random number in [0, 1).
    virtual double random() = 0;
    // Ends the program at once. Tests record the call and return, so every
    // caller returns right after it.
    virtual void exitProgram(int code) = 0;
    // Ends the desktop session of the interactive user.
    virtual void logOff() = 0;
};

// The services in force; the production forms until a test replaces them.
Services &services();
// The production forms themselves, whatever is in force: the real message
// boxes and modal loops, for tests that must go through them.
Services &desktopServices();
// Replaces the services; returns the previous ones. Passing null restores
// the production forms.
std::unique_ptr<Services> setServices(std::unique_ptr<Services> replacement);

// The program's main window, which boxes stand over while no window of the
// program is modal or active; null when there is none.
void setProgramMainWindow(QWidget *window);

// An http or https address with a host: the only kind of address taken
// from settings or data that ever leaves the program (the web download, the
// outside links, the sign-up page).
bool isWebAddress(const QUrl &url);
// A mailto address with a recipient.
bool isMailAddress(const QUrl &url);
// True for the address kinds that openUrl accepts: web and mail addresses.
bool isOpenableUrl(const QUrl &url);
// Opens the address with the desktop when it is a web address. When the
// desktop refuses or fails (no web browser), a box names the address, so
// that the user can open it by hand. False when it is not one or was not
// opened. Every outside web link of the program goes through here.
bool openWebAddress(const QUrl &url);
// The same for a mailto address: a new message in the user's mail program,
// or a box naming the recipient.
bool openMailAddress(const QUrl &url);

// A report of the program: an existing regular file (not a link) with the
// extension .htm or .html that lies in the program folder itself, the folder
// where the program writes its reports.
bool isProgramReport(const QString &path);
// Opens a report of the program with the desktop; when the desktop cannot
// (no program for the page, or it refused), a box tells the user the
// report's full path, so that it can be opened by hand.
void showProgramReport(const QString &path);

// The hourglass for the life of the guard.
class BusyCursor {
public:
    BusyCursor() { services().setBusy(true); }
    ~BusyCursor() { services().setBusy(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
