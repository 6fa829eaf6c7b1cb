// The main window's "Todos" list filled on a day of the market: 130 entries
// from a table of 130 companies, 2,000 from one of 2,000 and 2,000 from one
// of 30,000 (the day's companies spread over the table), beside the list's
// query run with the raw engine API. Each entry's short name is looked up by
// its code, so the time per entry is the figure to compare: it should not
// grow with the table. And a day file naming 5,000
// new companies imported into a table of 106 and of 27,106 companies, with
// the list filled again afterwards as the window does once a day is in.
#include "bench_support.h"

#include "core/Globals.h"
#include "import/DayFileImport.h"
#include "main/windows/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const QDate kDay(2026, 11, 30);

// A program folder with `companies` companies; `listed` of them, spread
// evenly over the codes, have a quote on the day, the current trading date.
class ListFolder {
public:
    ListFolder(int companies, int listed)
    {
        Database &db = folder_.db();
        Transaction t(db);
        bench::insertCompanies(db, 1, companies);
        Statement &quote = db.cached(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (?, ?, ?)"));
        const int step = std::max(1, companies / std::max(1, listed));
        for (int i = 0; i < listed; ++i) {
            quote.reset();
            quote.bindAll({qint64(1) + qint64(i) * step, kDay, 10.0 + i});
            quote.exec();
        }
        db.exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = ?"), {kDay});
        t.commit();
    }

    bench::BenchFolder &folder() { return folder_; }

    // Opens the program state on the folder's database, as at start-up.
    void openProgram()
    {
        Globals::reset();
        g().db = Database::open(folder_.databasePath(), bench::BenchFolder::key());
        g().empresas = Recordset::table(gDB(), QStringLiteral("Codigo_Empresas"));
    }

private:
    bench::BenchFolder folder_;
};

void BM_TodosFill(benchmark::State &state)
{
    bench::ensureApplication();
    const int companies = int(state.range(0));
    const int listed = int(state.range(1));
    ListFolder market(companies, listed);
    market.openProgram();
    {
        MainWindow window;
        for (auto _ : state) {
            window.todos();
            if (window.List1->count() != listed)
                state.SkipWithError("the list does not show the day's companies");
        }
    }
    Globals::reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * listed);
}
BENCHMARK(BM_TodosFill)->Args({130, 130})->Args({2000, 2000})->Args({30000, 2000})->Unit(benchmark::kMillisecond);

// The same entries with the raw engine API and no widget: the list's query
// with the short name joined in, each entry's text made as the list's is.
// What grows with the table here is the engine's join, not a look-up.
void BM_TodosFill_Raw(benchmark::State &state)
{
    const int companies = int(state.range(0));
    const int listed = int(state.range(1));
    ListFolder market(companies, listed);
    market.openProgram();
    sqlite3 *db = gDB().handle();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT b.Valor, c.ABREVIATURA3, c.ABREVIATURA11 FROM bolsa_de_un_dia b "
                           "JOIN Codigo_Empresas c ON b.Valor = c.Codigo ORDER BY c.ABREVIATURA11",
                           -1, &st, nullptr);
        std::vector<std::pair<QString, qint64>> entries;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto text = [st](int column) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)),
                                         sqlite3_column_bytes(st, column));
            };
            entries.emplace_back(text(2) + QStringLiteral("  (") + text(1) + QLatin1Char(')'),
                                 sqlite3_column_int64(st, 0));
        }
        sqlite3_finalize(st);
        if (int(entries.size()) != listed)
            state.SkipWithError("the query does not give the day's companies");
        benchmark::DoNotOptimize(entries);
    }
    Globals::reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * listed);
}
BENCHMARK(BM_TodosFill_Raw)->Args({130, 130})->Args({2000, 2000})->Args({30000, 2000})->Unit(benchmark::kMillisecond);

// A day file of 5,000 companies the table does not have, imported through
// the file import and followed by the list's refill; each iteration starts
// from the table as it was.
constexpr int kNewCompanies = 5000;

void BM_DayOfNewCompanies(benchmark::State &state)
{
    bench::ensureApplication();
    const int companies = int(state.range(0));
    ListFolder market(companies, 0);
    const QString path = QDir(market.folder().path()).filePath(QStringLiteral("d.txt"));
    QByteArray day = kDay.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + "\r\n";
    for (int i = 0; i < kNewCompanies; ++i)
        day += "NUEVA" + QByteArray::number(i) + ",1,2,3,4,5,6,7\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        market.folder().db().exec(QStringLiteral("DELETE FROM Codigo_Empresas WHERE Codigo > ?"), {companies});
        market.folder().db().exec(QStringLiteral("DELETE FROM bolsa"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(day);
        file.close();
        market.openProgram();
        {
            MainWindow window;
            state.ResumeTiming();
            Importa_txt(path, {});
            window.todos();
            state.PauseTiming();
            if (window.List1->count() != kNewCompanies)
                state.SkipWithError("the list does not show the new companies");
        }
        state.ResumeTiming();
    }
    Globals::reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * kNewCompanies);
}
BENCHMARK(BM_DayOfNewCompanies)->Arg(106)->Arg(27106)->Unit(benchmark::kMillisecond);

} // namespace
