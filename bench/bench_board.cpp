// The quotes board over twenty years of 150 companies (750,000 quote rows):
// one day of the market loaded into the board's rows and painted, against
// the same rows read with the raw engine API and formatted without widgets;
// and the history tab of one company with 5,000 days, against the raw read
// of those days.
#include "bench_support.h"

#include "board/BoardCells.h"
#include "board/BoardQuery.h"
#include "board/windows/QuotesBoardWindow.h"
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "core/MainWindowLink.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kCompanies = 150;
constexpr int kDays = 5000;

// The day query of the market tab and the history of company 1, as the
// board runs them.
const char *kDaySql = "SELECT b.Valor, b.Anterior, b.Ultimo, b.Dif, b.Volumen, b.Maximo, b.minimo, b.Efect, b.Fecha "
                      "FROM Usuario_actual u CROSS JOIN bolsa b ON b.Fecha = u.fecha_Actual "
                      "WHERE b.Valor < 34000 ORDER BY b.Valor";
const char *kHistorySql = "SELECT b.Valor, b.Anterior, b.Ultimo, b.Dif, b.Volumen, b.Maximo, b.minimo, b.Efect, "
                          "b.Fecha FROM bolsa b WHERE b.Valor = ? AND b.Valor < 34000 ORDER BY b.Fecha";

// One program folder for every benchmark of this file: the companies, their
// quotes, and the newest day as the current trading date.
class Market {
public:
    static Market &instance()
    {
        static Market market;
        return market;
    }
    // Opens the program state on the folder's database, as at start-up.
    void openProgram()
    {
        Globals::reset();
        g().db = Database::open(folder_.databasePath(), bench::BenchFolder::key());
        g().empresas = Recordset::table(gDB(), QStringLiteral("Codigo_Empresas"));
    }

private:
    Market()
    {
        Database &db = folder_.db();
        Transaction t(db);
        for (int c = 0; c < kCompanies; ++c)
            db.exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) "
                                   "VALUES (?, ?, ?, ?)"),
                    {c + 1, QStringLiteral("EMPRESA %1").arg(c + 1), QStringLiteral("EMPRESA%1").arg(c + 1),
                     QStringLiteral("E%1").arg(c + 1)});
        bench::insertQuotes(db, bench::makeQuotes(kCompanies, kDays));
        db.exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = (SELECT MAX(Fecha) FROM bolsa)"));
        t.commit();
    }
    bench::BenchFolder folder_;
};

// No main window: the history tab's company is set by the tab-5 code read at
// load, so a small stand-in names company 1.
struct BoardMain : MainWindowLink {
    QWidget window;
    QString currentCompanyName() const override { return QStringLiteral("EMPRESA 1"); }
    void setCurrentCompanyName(const QString &) override {}
    QIcon windowIcon() const override { return {}; }
    void setTimerEnabled(bool) override {}
    bool timerEnabled() const override { return false; }
    QWidget *widget() override { return &window; }
};

// The board loaded and shown; each iteration flips the direction, which
// redraws the board through its own change handler, and then lets the
// event loop paint it.
void runBoard(benchmark::State &state, int tab)
{
    bench::ensureApplication();
    Market::instance().openProgram();
    BoardMain main;
    setMainWindowLink(&main);
    {
        QuotesBoardWindow board;
        board.Form_Load();
        board.pestana_Click(tab);
        board.show();
        bool descending = true;
        for (auto _ : state) {
            descending = !descending;
            board.desc->setText(descending ? QStringLiteral("desc") : QString());
            // What the event loop does next: lay out and paint the board.
            QCoreApplication::processEvents();
        }
        if (board.filledRows() != (tab == 5 ? BoardMaxRows : kCompanies))
            state.SkipWithError("the board did not show the expected rows");
    }
    setMainWindowLink(nullptr);
    Globals::reset();
}

void BM_BoardFill(benchmark::State &state)
{
    runBoard(state, 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * kCompanies);
}
BENCHMARK(BM_BoardFill)->Unit(benchmark::kMillisecond);

// The raw read keeps the first 200 rows formatted, as the board does, and
// counts the changes of every row.
void rawBoard(benchmark::State &state, const char *sql, bool history)
{
    Market::instance().openProgram();
    sqlite3 *db = gDB().handle();
    bool descending = true;
    int rows = 0;
    for (auto _ : state) {
        descending = !descending;
        const std::string text = std::string(sql) + (descending ? " DESC" : "");
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, text.c_str(), -1, &st, nullptr);
        if (history)
            sqlite3_bind_int64(st, 1, 1);
        int counts[3] = {0, 0, 0};
        std::vector<BoardCells> cells;
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            const auto value = [st](int i) -> std::optional<double> {
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    return std::nullopt;
                return sqlite3_column_double(st, i);
            };
            BoardRow r;
            r.dif = value(3);
            if (r.dif)
                ++counts[*r.dif < 0 ? 0 : *r.dif > 0 ? 2 : 1];
            if (cells.size() >= size_t(BoardMaxRows))
                continue;
            r.valor = sqlite3_column_int64(st, 0);
            r.anterior = value(1);
            r.ultimo = value(2);
            r.volumen = value(4);
            r.maximo = value(5);
            r.minimo = value(6);
            r.efect = value(7);
            r.fecha = QDate::fromString(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 8))), Qt::ISODate);
            cells.push_back(boardCells(r, history));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(counts);
    }
    if (rows != (history ? kDays : kCompanies))
        state.SkipWithError("the raw read did not find the expected rows");
    Globals::reset();
}

void BM_BoardRows_Raw(benchmark::State &state)
{
    rawBoard(state, kDaySql, false);
    state.SetItemsProcessed(int64_t(state.iterations()) * kCompanies);
}
BENCHMARK(BM_BoardRows_Raw)->Unit(benchmark::kMillisecond);

void BM_BoardHistory5000(benchmark::State &state)
{
    runBoard(state, 5);
    state.SetItemsProcessed(int64_t(state.iterations()) * kDays);
}
BENCHMARK(BM_BoardHistory5000)->Unit(benchmark::kMillisecond);

void BM_BoardHistory5000_Raw(benchmark::State &state)
{
    rawBoard(state, kHistorySql, true);
    state.SetItemsProcessed(int64_t(state.iterations()) * kDays);
}
BENCHMARK(BM_BoardHistory5000_Raw)->Unit(benchmark::kMillisecond);

} // namespace
