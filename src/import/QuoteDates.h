// Date services of the web download window.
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
