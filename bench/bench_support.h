// Shared set-up of the benchmarks: temporary program folders with a fresh
// database built from the schema, and synthetic quote rows.
#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace bench {

struct QuoteRow {
    qint64 valor;
    QDate fecha;
    double anterior, ultimo, dif, volumen, maximo, minimo, efect;
};

// `companies` companies over `days` weekdays ending on 2026-11-30.
std::vector<QuoteRow> makeQuotes(int companies, int days, qint64 firstCode = 1);

// Companies `first` to `last` named "EMPRESA n", short name "EMP n" and
// ticker "En" (the caller holds the transaction).
void insertCompanies(Database &db, qint64 first, qint64 last);

// Inserts the rows into bolsa through our layer, with one prepared
// statement reused (the caller holds the transaction).
void insertQuotes(Database &db, const std::vector<QuoteRow> &rows);

// A web day file of `day`: one line per company 1 to `companies`, ticker
// "T" and the code, the values of `webDayRow`.
QByteArray webDayFile(const QDate &day, int companies);
// The quote row that line of `webDayFile` gives for company `code`.
QuoteRow webDayRow(const QDate &day, qint64 code);
// Companies 1 to `companies` with the tickers `webDayFile` writes (the
// caller holds the transaction).
void insertTickerCompanies(Database &db, int companies);

// The raw engine's statement that adds a quote row as the web download
// writes it, and one row through it (date as ISO text; turnover computed).
sqlite3_stmt *prepareWebRowInsert(sqlite3 *db);
void insertWebRow(sqlite3_stmt *st, const std::string &date, qint64 valor, double ultimo, double volumen,
                  double maximo, double minimo);

// `count` weekdays from `first` on.
QList<QDate> weekdaysFrom(const QDate &first, int count);

// Widgets need an application; the benchmark main makes none, so the first
// benchmark that needs one makes a headless one for the rest of the run.
void ensureApplication();

class BenchFolder {
public:
    BenchFolder();
    QString path() const { return dir_.path(); }
    QString databasePath() const { return dir_.filePath(QStringLiteral("base1.mdb")); }
    Database &db() { return *db_; }
    static QString key();

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};

} // namespace bench
