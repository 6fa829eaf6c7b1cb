// The newest stored trading date, for the import windows.
#pragma once

#include <QDate>

class Database;

class QuoteDates {
public:
    // On the program database.
    QuoteDates();
    explicit QuoteDates(Database &db) : db_(db) {}
    // The newest stored trading date, or `byDefault` while there is none.
    QDate UltFecha(const QDate &byDefault) const;
    // Makes the newest stored trading date the current one and returns it
    // (invalid while there is none; nothing is written then). `newest`
    // receives it as soon as it is read, so that a failed write can name it.
    // Without `waitForLock` another program's lock fails the read or the
    // write at once instead of being waited for. A failure raises
    // DatabaseError.
    QDate makeNewestCurrent(bool waitForLock, QDate &newest) const;

private:
    Database &db_;
};
