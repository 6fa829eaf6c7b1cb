// Inserting quote rows, and walking them: our database layer against the raw
// engine API.
#include "bench_support.h"

#include "platform/Recordset.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Built once and shared by both insert benchmarks, so making the rows is never timed; 100
// companies over 500 days gives 50,000 rows.
const std::vector<bench::QuoteRow> &rows50k()
{
    static const auto rows = bench::makeQuotes(100, 500);
    return rows;
}

// The nine placeholders follow the order the raw benchmark binds them, with Fecha as ISO text in
// the second place.
const char *kInsert = "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
                      "VALUES (?,?,?,?,?,?,?,?,?)";

void BM_InsertQuotes_Layer(benchmark::State &state)
{
    // With timing paused, each iteration makes a new folder, so every timed insert starts from an
    // empty bolsa.
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchFolder folder;
        Database &db = folder.db();
        state.ResumeTiming();
        // One transaction around all 50,000 rows, so the layer commits once per iteration, as the
        // raw side does with BEGIN and COMMIT.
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
        // One statement is prepared per iteration and reused for every row.
        sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
        for (const auto &r : rows50k()) {
            // Resetting before binding lets the statement run again after the previous row's step.
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, r.valor);
            const std::string date = r.fecha.toString(Qt::ISODate).toStdString();
            // SQLITE_TRANSIENT makes the engine copy the text, since `date` is destroyed at the
            // end of each row.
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

// A folder whose bolsa holds 20,000 quote rows (40 companies over 500 days),
// made once for the walks below.
bench::BenchFolder &walkFolder()
{
    // The lambda runs on the first call only, and the folder is kept for the rest of the run, so
    // both walks read the same file.
    static bench::BenchFolder *folder = [] {
        auto *f = new bench::BenchFolder;
        Transaction t(f->db());
        bench::insertQuotes(f->db(), bench::makeQuotes(40, 500));
        t.commit();
        return f;
    }();
    return *folder;
}

const char *kWalk = "SELECT * FROM bolsa ORDER BY Valor, Fecha";
// Must equal the 40 × 500 rows inserted by walkFolder, or both walks report an error.
constexpr int kWalkRows = 20000;

// Opens the rows as a recordset and walks them with the cursor, testing
// eof() at every step as the windows' loops do.
void BM_RecordsetWalk20000(benchmark::State &state)
{
    Database &db = walkFolder().db();
    for (auto _ : state) {
        // The query is opened again in each iteration, so preparing it is part of the measured
        // walk.
        Recordset rs = Recordset::query(db, QString::fromLatin1(kWalk));
        double sum = 0;
        int rows = 0;
        rs.MoveFirst();
        while (!rs.eof()) {
            sum += rs.number(QStringLiteral("Ultimo"));
            ++rows;
            rs.MoveNext();
        }
        if (rows != kWalkRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWalkRows);
}
BENCHMARK(BM_RecordsetWalk20000)->Unit(benchmark::kMillisecond);

// The same rows stepped through with the engine's own calls, each column of
// each row read as the recordset reads it.
void BM_RecordsetWalk20000_Raw(benchmark::State &state)
{
    sqlite3 *db = walkFolder().db().handle();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, kWalk, -1, &st, nullptr);
        // The column count is fixed once the statement is prepared, so it is read once, not per
        // row.
        const int columns = sqlite3_column_count(st);
        double sum = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // Each column is read through the accessor for its stored type, so no conversion
                // is asked of the engine.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    sum += double(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    sum += sqlite3_column_double(st, c);
                    break;
                case SQLITE_TEXT:
                    // Text adds its byte length to the sum; together with DoNotOptimize this keeps
                    // the read from being dropped.
                    sum += sqlite3_column_bytes(st, c);
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    break;
                // NULL and blob columns add nothing.
                default:
                    break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(st);
        // Checked after the statement is finalized, so it is freed even on a wrong count.
        if (rows != kWalkRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWalkRows);
}
BENCHMARK(BM_RecordsetWalk20000_Raw)->Unit(benchmark::kMillisecond);

} // namespace

