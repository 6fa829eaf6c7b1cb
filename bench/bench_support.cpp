/*
 * Builds the data the benchmarks run on: temporary program folders whose database is created with
 * a fixed key and then given the schema script, synthetic companies and quote rows inserted
 * through the program's database layer or the raw engine, web day files, and a headless
 * application for widgets. The insert helpers leave the transaction to the caller. webDayFile
 * writes each line from webDayRow, so a benchmark can compare the imported rows with the row the
 * helper gives for that day and code.
 */
#include "bench_support.h"

#include "platform/Settings.h"

#include <QApplication>

#include <QFile>
#include <cmath>

namespace bench {

std::vector<QuoteRow> makeQuotes(int companies, int days, qint64 firstCode)
{
    std::vector<QuoteRow> rows;
    rows.reserve(size_t(companies) * size_t(days));
    std::vector<QDate> dates;
    QDate d(2026, 11, 30);
    // Walks back one day at a time from the end date, keeping only Monday to Friday (dayOfWeek 1
    // to 5), until `days` dates are held, newest first.
    while (int(dates.size()) < days) {
        if (d.dayOfWeek() <= 5)
            dates.push_back(d);
        d = d.addDays(-1);
    }
    for (int c = 0; c < companies; ++c) {
        double close = 10.0 + c;
        // Reversed so each company's series runs oldest to newest, with `prev` holding the close
        // of the day before.
        for (auto it = dates.rbegin(); it != dates.rend(); ++it) {
            const double prev = close;
            // Each day moves the close by at most 1%, the sine varying with the company and the
            // running row count; the floor of 0.5 keeps `prev` above zero, so the percentage below
            // never divides by zero.
            close = std::max(0.5, close * (1.0 + 0.01 * std::sin(double(c * 31 + rows.size() % 97))));
            // Dif is the percentage change: prev 10.0 and close 10.1 give 1.0.
            rows.push_back({firstCode + c, *it, prev, close, (close - prev) / prev * 100.0, 1000.0 + c,
                            close * 1.01, close * 0.99, close * 1000.0 / 1000.0});
        }
    }
    return rows;
}

void insertCompanies(Database &db, qint64 first, qint64 last)
{
    for (qint64 code = first; code <= last; ++code)
        db.exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) "
                               "VALUES (?, ?, ?, ?)"),
                {code, QStringLiteral("EMPRESA %1").arg(code), QStringLiteral("EMP %1").arg(code),
                 QStringLiteral("E%1").arg(code)});
}

void insertQuotes(Database &db, const std::vector<QuoteRow> &rows)
{
    Statement &st = db.cached(QStringLiteral(
        "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
        "VALUES (?,?,?,?,?,?,?,?,?)"));
    for (const auto &r : rows) {
        // Resetting the one cached statement before each row lets it run again with the new values
        // bound.
        st.reset();
        st.bindInt64(1, r.valor);
        st.bind(2, r.fecha);
        st.bindDouble(3, r.anterior);
        st.bindDouble(4, r.ultimo);
        st.bindDouble(5, r.dif);
        st.bindDouble(6, r.volumen);
        st.bindDouble(7, r.maximo);
        st.bindDouble(8, r.minimo);
        st.bindDouble(9, r.efect);
        st.exec();
    }
}

QuoteRow webDayRow(const QDate &day, qint64 code)
{
    // Code 3 on the 15th gives close 10 + 3 + 0.15 = 13.15, volume 1003, high 13.413 and low
    // 12.887.
    const double close = 10.0 + double(code) + day.day() * 0.01;
    const double volume = 1000.0 + double(code);
    return {code, day, 0, close, 0, volume, close * 1.02, close * 0.98, close * volume / 1000};
}

QByteArray webDayFile(const QDate &day, int companies)
{
    QByteArray file;
    const QByteArray stamp = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    for (int code = 1; code <= companies; ++code) {
        const QuoteRow r = webDayRow(day, code);
        // Line layout: "T" and the code, the date as yyyyMMdd, close, high, low, close again,
        // volume.
        file += 'T' + QByteArray::number(code) + ',' + stamp + ',' + QByteArray::number(r.ultimo) + ',' +
                QByteArray::number(r.maximo) + ',' + QByteArray::number(r.minimo) + ',' +
                QByteArray::number(r.ultimo) + ',' + QByteArray::number(r.volumen) + "\r\n";
    }
    return file;
}

void insertTickerCompanies(Database &db, int companies)
{
    Statement &company = db.cached(QStringLiteral(
        "INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES (?, ?, ?, ?)"));
    for (int code = 1; code <= companies; ++code) {
        company.reset();
        company.bindAll({code, QStringLiteral("EMPRESA %1").arg(code), QStringLiteral("EMP%1").arg(code),
                         QStringLiteral("T%1").arg(code)});
        company.exec();
    }
}

sqlite3_stmt *prepareWebRowInsert(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    // Anterior is fixed at 0 and Dif is left out; the caller finalizes the statement.
    sqlite3_prepare_v2(db,
                       "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Volumen, Maximo, minimo, Efect) "
                       "VALUES (?, ?, 0, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    return st;
}

void insertWebRow(sqlite3_stmt *st, const std::string &date, qint64 valor, double ultimo, double volumen,
                  double maximo, double minimo)
{
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, valor);
    // SQLITE_TRANSIENT makes the engine copy the text before the call returns.
    sqlite3_bind_text(st, 2, date.c_str(), int(date.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, ultimo);
    sqlite3_bind_double(st, 4, volumen);
    sqlite3_bind_double(st, 5, maximo);
    sqlite3_bind_double(st, 6, minimo);
    // Turnover is close times volume over 1000, as webDayRow computes it.
    sqlite3_bind_double(st, 7, ultimo * volumen / 1000);
    sqlite3_step(st);
}

QList<QDate> weekdaysFrom(const QDate &first, int count)
{
    QList<QDate> days;
    for (QDate d = first; days.size() < count; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            days << d;
    return days;
}

void ensureApplication()
{
    // Only one application is made per process; later calls find it and return.
    if (QApplication::instance())
        return;
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because the application object keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "tolvena_bench";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// The same key creates the database here and opens it in the benchmarks.
QString BenchFolder::key() { return QStringLiteral("benchclave1"); }

BenchFolder::BenchFolder()
{
    Settings::setProgramFolder(dir_.path());
    QFile f(QStringLiteral(TOLVENA_DATA_DIR "/schema.sql"));
    f.open(QIODevice::ReadOnly);
    db_ = Database::create(databasePath(), key());
    db_->execScript(QString::fromUtf8(f.readAll()));
}

} // namespace bench
