// Storing one trading day read from a day file or a dBASE day table: the
// presence test, the overwrite option, the companies its texts name (found
// by ticker or short name, created when unknown) and the rows, written in one
// transaction. Shared by the day files and the day tables of a folder.
#pragma once

#include "import/StoreRetry.h"
#include "platform/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// What the import window lends the imports: its "Sobreescribir datos" box,
// its progress display and a moment for pending window events. Each may be
// left empty.
struct FileImportHooks {
    // True when a day being imported first loses its stored quote rows; read
    // anew for every day.
    std::function<bool()> sobre;
    // The day being imported, as the window shows it.
    std::function<void(const QString &dayText)> showProgress;
    std::function<void()> processEvents;
    // A day that could not be stored, rolled back as a whole, with the
    // failure that stopped it and the file it came from; the import goes on
    // with the next day.
    std::function<void(const QDate &day, const DatabaseError &failure, const QString &file)> notStored;
    // Asked when another program held the database locked past the wait,
    // at a day (`day`, from `file`) or, before any day, at the folder's
    // ticker list (`day` null, `file` the list): true stores it again, false
    // stops the import. Without it such a day goes to notStored like any
    // failure, and the ticker list is told as any failure of it.
    std::function<bool(const QDate &day, const QString &file)> retryLocked;
    // True once the import is stopped: the days still to come are not
    // stored, and go to notStored without a wait for the database.
    std::function<bool()> stopped;
    // Tells the user of a file or of lines passed over (a file past its cap,
    // more bad lines than are signalled one by one, a ticker refused), on
    // one line naming the file; the window shows them once the import ends.
    std::function<void(const QString &notice)> tell;
};

// One quote row to be, with the text that names its company. Values are
// copied as they come; a null value leaves its column empty.
struct DayQuoteRow {
    QString company; // up to 11 characters, blanks kept
    QVariant fecha, anterior, ultimo, dif, volumen, maximo, minimo, efect;
};

enum class CompanyText { TickerThenShortName, ShortName };

// True when the day must be imported: the overwrite option is ticked, or no
// quote row of any company has the day.
bool dayWanted(const QDate &day, const FileImportHooks &hooks);

// Imports the rows of `day`: shows `progressText`, lets pending events run,
// finds or creates the rows' companies, then in one transaction deletes the
// day's rows when the overwrite option is ticked (else gives up when the day
// has rows by now) and adds the rows. A row's company is found by its text
// trimmed of blanks: as a ticker (with TickerThenShortName), then as a short
// name, also against short names stored with blanks around them; when none
// has it, a new company named by the untrimmed text, all of the day's new
// companies in one transaction. A blank text, or one that names a portfolio
// series, skips the row. The first row of a company and date
// counts; a row that the quotes table refuses (no date, a second row) is
// passed over. When no row of the day has a company, found or to be created,
// nothing is deleted or added and a DatabaseError of the program's own (code
// 0, ImportNotices::noQuotesToStore) is raised: a day is stored only with
// rows to put in place of those it had. That is known from the rows and the
// company list before any transaction, so such a day neither waits for
// another program's lock nor creates a company. `beforeRows` runs once the
// progress is shown (the day file signals its bad lines there). Returns the
// rows added.
// A database failure rolls the day back and raises DatabaseError.
int importDayRows(const QDate &day, const QString &progressText, const QList<DayQuoteRow> &rows,
                  CompanyText kind, const FileImportHooks &hooks, const std::function<void()> &beforeRows = {});

// The question of the folder import when a store of `day` from `file` (or,
// with `day` null, of the ticker list `file`) failed: a lock that another
// program held past the wait goes to hooks.retryLocked; any other failure,
// or a lock without that hook, is not tried again.
RetryQuestion retryWhenLocked(const FileImportHooks &hooks, const QDate &day, const QString &file);

// Runs `store`, the storing of `day` from `file` (its presence test
// included), with storeRetrying and retryWhenLocked: a retry runs `store`
// anew, so it works from what the file gave before the first try, or reads
// it again. A failure goes to hooks.notStored, a failure other than the
// database's as the program's own message; without that hook it is raised.
// Once hooks.stopped, the store is not run and the day goes to
// hooks.notStored as not imported.
void storeDayOrTell(const QDate &day, const QString &file, const FileImportHooks &hooks,
                    const std::function<void()> &store);
