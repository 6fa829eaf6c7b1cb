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

private:
    Database &db_;
};
