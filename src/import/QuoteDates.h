// The newest stored trading date, for the import windows.
#pragma once

#include <QDate>
#include <QString>

class Database;

class QuoteDates {
public:
    // On the program database.
    QuoteDates();
    explicit QuoteDates(Database &db) : db_(db) {}
    // The newest stored trading date, or `byDefault` while there is none.
    QDate UltFecha(const QDate &byDefault) const;
    // Makes the newest stored trading date the current one, reading and
    // writing through this object's connection; without `waitForLock`
    // another program's lock fails the read or the write at once instead of
    // being waited for. Nothing is written while no date is stored. Empty
    // when done; otherwise the words that tell the user the date is not
    // current, naming the day: the one read, or, when the lock kept the
    // table from being read, the newest the imports' stores left in it.
    QString makeNewestCurrent(bool waitForLock) const;

private:
    Database &db_;
};
