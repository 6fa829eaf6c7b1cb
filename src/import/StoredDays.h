// How many trading days the imports have stored since the program started,
// and the newest trading date those stores left in the quotes table. A window
// that shows quotes reads the count before and after it opens an import
// window: a different count means new days to show. The newest date lets a
// window name the day it would make current when another program's lock
// keeps the table from being read.
#pragma once

#include <QDate>

namespace StoredDays {

int count();
// The newest trading date of the quotes table as the last day stored left
// it; invalid before any day was stored.
QDate newest();
// Called by the stores once a day's rows are committed, with the newest
// trading date the table held in the transaction that stored them.
void add(const QDate &newestInTable);

} // namespace StoredDays
