// Reads one company's quote rows from the quotes table into an in-memory
// series, oldest first: only the columns the chart uses, through the index on
// (Valor, Fecha). A portfolio code (34000 plus the user) is read the same way.
#pragma once

#include "charts/QuoteSeries.h"

#include <QString>

class Database;

// Sizes the series to the company's rows and fills rows 1 to n; returns n.
// Empty price columns read as 0, and the code is written as each row's Valor.
int loadQuoteSeries(Database &db, qint64 code, QuoteSeries &series);

// The statement that reads the rows, with the code as its one parameter.
const QString &quoteSeriesQuery();

// The rows of the company drawn last, kept so that drawing it again with
// other options (series, candles, scale) reads nothing: they are read again
// only for another company or connection, or once any row or table of the
// file may have changed.
class QuoteSeriesCache {
public:
    // The series of `code`, read now or kept from before.
    QuoteSeries &series(Database &db, qint64 code);
    // How many times the rows were read.
    int reads() const { return reads_; }

    // Equal stamps of one connection mean that no row of the file changed
    // between them, neither through this connection (every insert, update
    // or delete counts, even one rolled back) nor by another one's commit,
    // and that no table was made, renamed or dropped.
    struct Stamp {
        const void *connection = nullptr;
        qint64 ownChanges = -1;
        qint64 otherCommits = -1;
        qint64 schema = -1;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(Database &db);

private:
    qint64 code_ = 0;
    Stamp stamp_;
    QuoteSeries series_;
    int reads_ = 0;
};
