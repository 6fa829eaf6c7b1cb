// The holdings: the portfolio series rebuilt from twenty years of history,
// beside a raw read of the quote rows it has to read, and the valuation of
// the holdings window.
#include "bench_support.h"

#include "holdings/HoldingsDisplay.h"
#include "holdings/HoldingsValuation.h"
#include "holdings/PortfolioSeries.h"
#include "core/CompanyLookup.h"

#include <benchmark/benchmark.h>
#include <map>
#include <random>
#include <sqlite3.h>

namespace {

constexpr int kCompanies = 150;
constexpr int kHeld = 40;
constexpr int kOperations = 2000;
constexpr qint64 kUser = 1;

// A database of 150 companies over `days` trading days, and a user who
// holds 40 of them from the first day on, with 2,000 operations.
bench::BenchFolder &market(int days)
{
    static std::map<int, std::unique_ptr<bench::BenchFolder>> folders;
    auto &f = folders[days];
    if (f)
        return *f;
    f = std::make_unique<bench::BenchFolder>();
    Database &db = f->db();
    Transaction tx(db);
    const auto rows = bench::makeQuotes(kCompanies, days);
    bench::insertQuotes(db, rows);
    std::vector<QDate> dates;
    for (const auto &r : rows)
        if (r.valor == 1)
            dates.push_back(r.fecha);
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Statement &op = db.cached(QStringLiteral(
        "INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum, Fecha_operacion, Total_operacion) "
        "VALUES (?,?,?,?,?,?)"));
    std::vector<double> held(kHeld, 0);
    for (int k = 0; k < kOperations; ++k) {
        const int c = k < kHeld ? k : pick(kHeld);
        const QDate when = k < kHeld ? dates.front() : dates[size_t(pick(int(dates.size())))];
        // Sales never empty a position, so all 40 stay held.
        const double quantity = held[size_t(c)] > 200 && pick(3) == 0 ? -100 : 100;
        held[size_t(c)] += quantity;
        op.reset();
        op.bindInt64(1, kUser);
        op.bindInt64(2, c + 1);
        op.bindDouble(3, quantity);
        op.bindInt64(4, quantity < 0 ? 4 : 2);
        op.bind(5, when);
        op.bindDouble(6, quantity * 12.5);
        op.exec();
    }
    for (int c = 0; c < kHeld; ++c)
        db.exec(QStringLiteral("INSERT INTO tolvena (Usuario, Valor, Cantidad, Precio_Compra, Total_Compra, "
                               "Fecha_Compra) VALUES (?,?,?,?,?,?)"),
                {kUser, c + 1, held[size_t(c)], 12.5, held[size_t(c)] * 12.6, dates.front()});
    db.exec(QStringLiteral("UPDATE Usuario_actual SET usuario_actual = ?, fecha_Actual = ?"), {kUser, dates.back()});
    tx.commit();
    // The series as a first rebuild leaves it; the benchmark rebuilds it again.
    SeriesMemory memory;
    rebuildPortfolioSeries(db, kUser, 0, memory);
    return *f;
}

void BM_RebuildPortfolioSeries20y(benchmark::State &state)
{
    Database &db = market(int(state.range(0))).db();
    int rows = 0;
    for (auto _ : state) {
        SeriesMemory memory;
        rows = rebuildPortfolioSeries(db, kUser, 0, memory).rowsWritten;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RebuildPortfolioSeries20y)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The first rebuild, with no series stored yet: every row is new.
void BM_RebuildPortfolioSeries20y_FromEmpty(benchmark::State &state)
{
    Database &db = market(int(state.range(0))).db();
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("DELETE FROM bolsa WHERE Valor = ?"), {PortfolioCodeBase + kUser});
        state.ResumeTiming();
        SeriesMemory memory;
        benchmark::DoNotOptimize(rebuildPortfolioSeries(db, kUser, 0, memory).rowsWritten);
    }
}
BENCHMARK(BM_RebuildPortfolioSeries20y_FromEmpty)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

// The baseline: the quote rows of the 40 held companies stepped through
// with the engine's own calls, as the rebuild must read them.
void BM_ReadHeldQuotes20y_Raw(benchmark::State &state)
{
    sqlite3 *db = market(int(state.range(0))).db().handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Fecha, Ultimo, Maximo, minimo, Volumen FROM bolsa WHERE Valor = ? ORDER BY Fecha",
                       -1, &st, nullptr);
    double sum = 0;
    for (auto _ : state) {
        for (int c = 1; c <= kHeld; ++c) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, c);
            while (sqlite3_step(st) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
                sum += sqlite3_column_double(st, 1) + sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3) +
                       sqlite3_column_double(st, 4);
            }
        }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReadHeldQuotes20y_Raw)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// What the holdings window computes for 40 holdings: the valuation written
// to the working table, read back in order, and the texts of every row.
void BM_HoldingsValuation(benchmark::State &state)
{
    Database &db = market(5000).db();
    const QDate today(2026, 12, 1);
    for (auto _ : state) {
        const Valuation v = rellenar2(db, kUser);
        for (const ValuedHolding &h : readWorkingTable(db, SortKey::Diferencial, true))
            benchmark::DoNotOptimize(gridRowTexts(h, v.totals, QStringLiteral("EMPRESA"), today, DisplayCurrency::Euros));
        benchmark::DoNotOptimize(totalsTexts(v.totals, DisplayCurrency::Euros));
    }
}
BENCHMARK(BM_HoldingsValuation)->Unit(benchmark::kMillisecond);

} // namespace
