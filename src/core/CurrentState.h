// The single current-state row Usuario_actual (the logged-in user and the
// current trading date that the stored queries follow) and the trading
// dates it is set from. Every function works on the program database (gDB)
// and throws DatabaseError when the engine refuses a statement.
#pragma once

#include <QVariant>
#include <vector>

namespace CurrentState {

// True when the quotes table holds at least one trading date.
bool hasTradingDates();

// Makes the newest trading date the current one and returns it. Throws
// DatabaseError "No hay ningún registro activo." when there is no trading
// date or no current-state row, and then changes nothing.
QVariant setNewestTradingDateCurrent();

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
