// A user's watch list ("seguimiento"): the pairs of user and company in the
// table faboritos.
#pragma once

#include <QtGlobal>

class Database;

// Adds the company to the user's watch list. A pair already stored is not
// stored again, and neither code 0 (a name that was not found) nor user 0
// (nobody logged in) is ever stored. True when a row was added.
bool addToWatchList(Database &db, qint64 user, qint64 code);
// Removes every row of the pair; returns how many there were.
int removeFromWatchList(Database &db, qint64 user, qint64 code);
