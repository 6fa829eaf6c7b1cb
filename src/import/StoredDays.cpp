/*
 * Counts stored days in two file-local variables; an invalid date still counts the day but keeps
 * the earlier newest date.
 */
#include "import/StoredDays.h"

namespace StoredDays {

namespace {
int stored = 0;
QDate newestStored;
} // namespace

int count() { return stored; }
QDate newest() { return newestStored; }

void add(const QDate &newestInTable)
{
    ++stored;
    if (newestInTable.isValid())
        newestStored = newestInTable;
}

} // namespace StoredDays
