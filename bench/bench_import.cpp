// Importing 250 web day files of 150 companies into a database that holds
// ten years of quotes: through Importa_txt_inet (file reading, ticker
// look-ups, presence test, one transaction per file, file deleted) against
// the same rows inserted with the raw engine API, one transaction per file.
// And the web download window's import pass over 2,000 days of 130
// companies, into an empty quotes table and into one of a million rows,
// beside raw inserts of the same rows into the same tables. Each day commits
// once on either side, so on a slow disk the syncs weigh alike on both; the
// folders are made under TMPDIR, and TMPDIR=/dev/shm leaves the disk out.
#include "bench_support.h"

#include "core/Globals.h"
#include "import/WebDayFileImport.h"
#include "import/windows/WebDownloadWindow.h"

#include <QListWidget>

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kCompanies = 150;
constexpr int kHistoryDays = 2600; // ten years of weekdays
constexpr int kImportDays = 250;

struct DayRow {
    qint64 valor;
    double ultimo, volumen, maximo, minimo;
};

struct ImportSet {
    QList<QDate> days;
    QList<QByteArray> files;             // one day file per day
    std::vector<std::vector<DayRow>> rows; // the rows each file gives
};

QString tickerOf(int company) { return QStringLiteral("T%1").arg(company, 3, 10, QLatin1Char('0')); }

// The weekdays after the stored history, each with one line per company.
const ImportSet &importSet()
{
    static const ImportSet set = [] {
        ImportSet s;
        QDate d(2026, 12, 1);
        while (s.days.size() < kImportDays) {
            if (d.dayOfWeek() <= 5)
                s.days << d;
            d = d.addDays(1);
        }
        for (const QDate &day : s.days) {
            QByteArray file;
            std::vector<DayRow> rows;
            const QByteArray stamp = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            for (int c = 0; c < kCompanies; ++c) {
                const double close = 10.0 + c + day.day() * 0.01;
                const DayRow r{c + 1, close, 1000.0 + c, close * 1.02, close * 0.98};
                rows.push_back(r);
                file += tickerOf(c).toLatin1() + ',' + stamp + ',' + QByteArray::number(close) + ',' +
                        QByteArray::number(r.maximo) + ',' + QByteArray::number(r.minimo) + ',' +
                        QByteArray::number(r.ultimo) + ',' + QByteArray::number(r.volumen) + "\r\n";
            }
            s.files << file;
            s.rows.push_back(std::move(rows));
        }
        return s;
    }();
    return set;
}

// A program folder with the companies and ten years of their quotes.
class HistoryFolder {
public:
    HistoryFolder()
    {
        Database &db = folder_.db();
        Transaction t(db);
        Statement &company = db.cached(QStringLiteral(
            "INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES (?, ?, ?, ?)"));
        for (int c = 0; c < kCompanies; ++c) {
            company.reset();
            company.bindAll({c + 1, QStringLiteral("EMPRESA %1").arg(c), QStringLiteral("EMP%1").arg(c), tickerOf(c)});
            company.exec();
        }
        bench::insertQuotes(db, bench::makeQuotes(kCompanies, kHistoryDays));
        t.commit();
        QDir(folder_.path()).mkdir(QStringLiteral("txt"));
    }

    bench::BenchFolder &folder() { return folder_; }

    // Removes the imported days again, so that every iteration starts alike.
    void forgetImportedDays()
    {
        folder_.db().exec(QStringLiteral("DELETE FROM bolsa WHERE Fecha >= ?"), {importSet().days.front()});
    }

    QString dayPath(int i) const
    {
        return QDir(folder_.path()).filePath(QStringLiteral("txt/%1.txt").arg(i));
    }

    void writeDayFiles()
    {
        for (int i = 0; i < kImportDays; ++i) {
            QFile f(dayPath(i));
            f.open(QIODevice::WriteOnly);
            f.write(importSet().files.at(i));
        }
    }

private:
    bench::BenchFolder folder_;
};

void BM_ImportDayFiles250(benchmark::State &state)
{
    HistoryFolder history;
    Globals::reset();
    g().db = Database::open(history.folder().databasePath(), bench::BenchFolder::key());
    g().empresas = Recordset::table(gDB(), QStringLiteral("Codigo_Empresas"));
    const ImportSet &set = importSet();
    for (auto _ : state) {
        state.PauseTiming();
        history.forgetImportedDays();
        history.writeDayFiles();
        state.ResumeTiming();
        for (int i = 0; i < kImportDays; ++i) {
            if (!Importa_txt_inet(history.dayPath(i), set.days.at(i), {}))
                state.SkipWithError("a day file was not imported whole");
        }
    }
    Globals::reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * kImportDays * kCompanies);
}
BENCHMARK(BM_ImportDayFiles250)->Unit(benchmark::kMillisecond);

void BM_ImportDayFiles250_Raw(benchmark::State &state)
{
    HistoryFolder history;
    sqlite3 *db = history.folder().db().handle();
    const ImportSet &set = importSet();
    for (auto _ : state) {
        state.PauseTiming();
        history.forgetImportedDays();
        state.ResumeTiming();
        sqlite3_stmt *st = bench::prepareWebRowInsert(db);
        for (int i = 0; i < kImportDays; ++i) {
            const std::string date = set.days.at(i).toString(Qt::ISODate).toStdString();
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (const DayRow &r : set.rows[size_t(i)])
                bench::insertWebRow(st, date, r.valor, r.ultimo, r.volumen, r.maximo, r.minimo);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(st);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kImportDays * kCompanies);
}
BENCHMARK(BM_ImportDayFiles250_Raw)->Unit(benchmark::kMillisecond);

// The first start's import pass: 2,000 days of 130 companies, into an empty
// quotes table (range 0) or into one that holds a million rows of the days
// before them (range 1).
constexpr int kPassCompanies = 130;
constexpr int kPassDays = 2000;
constexpr int kMillionDays = 7693; // x 130 companies: 1,000,090 rows

class FirstStartFolder {
public:
    explicit FirstStartFolder(bool million)
    {
        Database &db = folder_.db();
        Transaction t(db);
        bench::insertTickerCompanies(db, kPassCompanies);
        if (million)
            bench::insertQuotes(db, bench::makeQuotes(kPassCompanies, kMillionDays));
        t.commit();
        QDir(folder_.path()).mkdir(QStringLiteral("txt"));
    }

    static const QList<QDate> &days()
    {
        static const QList<QDate> d = bench::weekdaysFrom(QDate(2026, 12, 1), kPassDays);
        return d;
    }

    bench::BenchFolder &folder() { return folder_; }

    void forgetImportedDays() { folder_.db().exec(QStringLiteral("DELETE FROM bolsa WHERE Fecha >= ?"), {days().front()}); }

    void writeDayFiles()
    {
        for (const QDate &day : days()) {
            QFile f(QDir(folder_.path()).filePath(QStringLiteral("txt/") + day.toString(QStringLiteral("ddMMyy")) +
                                                  QStringLiteral(".txt")));
            f.open(QIODevice::WriteOnly);
            f.write(bench::webDayFile(day, kPassCompanies));
        }
    }

private:
    bench::BenchFolder folder_;
};

void BM_WebImportPass(benchmark::State &state)
{
    bench::ensureApplication();
    FirstStartFolder first(state.range(0) != 0);
    Globals::reset();
    g().db = Database::open(first.folder().databasePath(), bench::BenchFolder::key());
    g().empresas = Recordset::table(gDB(), QStringLiteral("Codigo_Empresas"));
    for (auto _ : state) {
        state.PauseTiming();
        first.forgetImportedDays();
        first.writeDayFiles();
        {
            WebDownloadWindow window(first.folder().path());
            window.show();
            state.ResumeTiming();
            window.importFetchedDays(FirstStartFolder::days());
            state.PauseTiming();
            if (window.Ok->count() != kPassDays)
                state.SkipWithError("a day was not imported");
        }
        state.ResumeTiming();
    }
    Globals::reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * kPassDays);
    state.counters["rows"] = double(kPassDays) * kPassCompanies;
}
BENCHMARK(BM_WebImportPass)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same rows with the raw engine API, one transaction per day.
void BM_WebImportPass_Raw(benchmark::State &state)
{
    FirstStartFolder first(state.range(0) != 0);
    sqlite3 *db = first.folder().db().handle();
    for (auto _ : state) {
        state.PauseTiming();
        first.forgetImportedDays();
        state.ResumeTiming();
        sqlite3_stmt *st = bench::prepareWebRowInsert(db);
        for (const QDate &day : FirstStartFolder::days()) {
            const std::string date = day.toString(Qt::ISODate).toStdString();
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (int code = 1; code <= kPassCompanies; ++code) {
                const bench::QuoteRow r = bench::webDayRow(day, code);
                bench::insertWebRow(st, date, r.valor, r.ultimo, r.volumen, r.maximo, r.minimo);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(st);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPassDays);
    state.counters["rows"] = double(kPassDays) * kPassCompanies;
}
BENCHMARK(BM_WebImportPass_Raw)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
