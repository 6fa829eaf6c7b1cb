// Merging the companies that share a ticker into the one with the lowest
// code, with every row that names a merged code moved to the kept code.
#pragma once

#include <QString>
#include <functional>

class Database;

// True for a ticker that takes part in the purge: not blank, and not ending
// in ".D" or "XX" (compared exactly).
bool isPurgeableTicker(const QString &ticker);

// Moves every row of `duplicate` to `kept` and deletes the company
// `duplicate`, in one transaction. Rows that would pair twice are combined:
// two holdings of one user (shares and cost added, price weighted by shares,
// latest purchase date), two quotes of one day (the kept code's row stays),
// two notes (joined), and a watch-list, index or category row already
// present for the kept code (dropped).
void mergeCompany(Database &db, qint64 kept, qint64 duplicate);

// The whole purge: the fixed SGOB to CRI ticker correction, then passes over
// the company table in code order, merging the first duplicate found and
// starting again, until a pass finds none. `progress` receives one line per
// merge and "ok ok ok" at the end; `betweenCompanies` runs after each company
// that has no duplicate (to let pending window events run). Throws
// DatabaseError when a merge fails; the merges made before it stay.
void purgeCompanies(Database &db, const std::function<void(const QString &)> &progress,
                    const std::function<void()> &betweenCompanies = {});
// The same on the program database (gDB), for the purge window.
void purgeCompanies(const std::function<void(const QString &)> &progress,
                    const std::function<void()> &betweenCompanies = {});
