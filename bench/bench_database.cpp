// Inserting quote rows: our database layer against the raw engine API.
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const std::vector<bench::QuoteRow> &rows50k()
{
    static const auto rows = bench::makeQuotes(100, 500);
    return rows;
}

const char *kInsert = "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
                      "VALUES (?,?,?,?,?,?,?,?,?)";

void BM_InsertQuotes_Layer(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchFolder folder;
        Database &db = folder.db();
        state.ResumeTiming();
        Transaction t(db);
        bench::insertQuotes(db, rows50k());
        t.commit();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rows50k().size()));
}
BENCHMARK(BM_InsertQuotes_Layer)->Unit(benchmark::kMillisecond);

void BM_InsertQuotes_Raw(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchFolder folder;
        sqlite3 *db = folder.db().handle();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
        for (const auto &r : rows50k()) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, r.valor);
            const std::string date = r.fecha.toString(Qt::ISODate).toStdString();
            sqlite3_bind_text(st, 2, date.c_str(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, r.anterior);
            sqlite3_bind_double(st, 4, r.ultimo);
            sqlite3_bind_double(st, 5, r.dif);
            sqlite3_bind_double(st, 6, r.volumen);
            sqlite3_bind_double(st, 7, r.maximo);
            sqlite3_bind_double(st, 8, r.minimo);
            sqlite3_bind_double(st, 9, r.efect);
            sqlite3_step(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rows50k().size()));
}
BENCHMARK(BM_InsertQuotes_Raw)->Unit(benchmark::kMillisecond);

} // namespace

