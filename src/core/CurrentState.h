// The single current-state row Usuario_actual (the logged-in user and the
// current trading date that the stored queries follow) and the trading
// dates it is set from. Every function works on the program database (gDB),
// unless given the connection to work on, and throws DatabaseError when the
// engine refuses a statement.
#pragma once

#include <QVariant>
#include <vector>

class Database;

namespace CurrentState {

// True when the quotes table holds at least one trading date.
bool hasTradingDates();

// Makes the newest trading date the current one and returns it. Throws
// DatabaseError "No hay ningún registro activo." when there is no trading
// date or no current-state row, and then changes nothing. The second form
// reads and writes through `db` alone, on the terms its caller set there (no
// wait for another program's lock, say).
QVariant setNewestTradingDateCurrent();
QVariant setNewestTradingDateCurrent(Database &db);

// False when the current trading date lies before the newest trading date
// (the user has stepped back to an older day); true when it is the newest,
// and when either is not set.
bool currentDateIsNewest();

// Records `user` as the logged-in user. Throws DatabaseError "No hay ningún
// registro activo." when the current-state row is missing.
void setCurrentUser(qint64 user);

// The codes of the companies of the company table that have a quote on the
// current trading date, in name order (portfolio series are never among them).
std::vector<qint64> companiesQuotedOnCurrentDate();

} // namespace CurrentState
