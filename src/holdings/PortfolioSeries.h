// The portfolio value series: one quote-shaped row per trading date under
// the portfolio pseudo-company's code (34000 + the user number), in
// thousands of euros, so the chart draws the portfolio like a company.
// Two builders: the replay of the operations history (incremental or full)
// and the valuation of the holdings through the stored query
// Tolvena_Flotante_Total at every trading date.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class Database;

// What the incremental replay remembers from one run to the next while the
// program runs: the newest series date found by the latest incremental run
// and the newest trading date seen by the latest run, for one user.
struct SeriesMemory {
    bool lastSet = false;
    qint64 user = 0;
    QDate lastDate;
    QDate newestTradingDate;
};

enum class SeriesOutcome {
    Done,           // ran to the end (rows written or not)
    AlreadyComplete, // incremental: the series was complete and no trading date came since
    NoTradingDates, // the quotes table holds no date: nothing written
    AlreadyRunning  // another rebuild is under way: nothing done
};

struct SeriesResult {
    SeriesOutcome outcome = SeriesOutcome::Done;
    int rowsWritten = 0;
};

// Mode 1 continues the series after its newest stored date (that date's
// operations and quotes are replayed again, without a second row); any
// other mode deletes the series and writes it again from the first trading
// date. Operations are replayed at the first trading date on or after their
// own date; a date is written when the holdings' value there is not 0.
// One read of the user's operations and one of the quotes of each company
// they touch; everything is written in one transaction. `yield` runs once
// per trading date (to let window events through).
SeriesResult rebuildPortfolioSeries(Database &db, qint64 user, int mode, SeriesMemory &memory,
                                    const std::function<void()> &yield = {});

// The trading dates, oldest first, as ISO text; the second form leaves out
// the dates that only the rows of `code` have.
std::vector<QString> tradingDates(Database &db);
std::vector<QString> tradingDatesWithout(Database &db, qint64 code);

// generar_valor_tolvena's data step: deletes the user's series and, for
// every trading date from the oldest, moves the current trading date there
// and writes the first row of Tolvena_Flotante_Total as that date's row,
// with Dif the change in percent of the later value (empty when that value
// is 0). A date the query gives no row for is skipped. Leaves the current
// trading date at the newest date. One transaction. Returns the rows written.
int generatePortfolioSeriesFromQuery(Database &db, qint64 user, const std::function<void()> &yield = {});

// The program's procedure behind the main window's current-company box and
// the history window's button: the replay on the open database for the
// logged-in user, with the main window's timer off and the hourglass on
// until it ends (both restored on every way out), pending window events
// (other than the user's input) let through between dates, and the message
// "error generando tolvena" when there is no trading date.
void RebuildPortfolioSeries(int &mode);
