// A full chart drawing of the main window at 1280 x 1024 for a company with
// 5,000 trading days, from a database file holding 150 companies: the rows
// read before (the chart keeps those of the company drawn last), the points
// and the indicator computed, the price, turnover and indicator panels
// drawn and the figures written, every series box ticked. Compare with BM_DrawLinesBaseline5000. The same drawing of a
// company with 20,000 days should cost about as much: the panels draw what
// their pixel columns can show, not every day.
#include "bench_support.h"

#include "core/CompanyLookup.h"
#include "widgets/FormLayout.h"
#include "core/Globals.h"
#include "main/windows/MainWindow.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCompanies = 150;
constexpr int kDays = 5000;
constexpr qint64 kCharted = 75;
// One more company with a far longer history.
constexpr int kLongDays = 20000;
constexpr qint64 kLongCharted = kCompanies + 1;


// The database of 150 companies and the long one is built once for the run.
bench::BenchFolder &market()
{
    static bench::BenchFolder *folder = [] {
        auto *f = new bench::BenchFolder;
        Database &db = f->db();
        Transaction t(db);
        bench::insertCompanies(db, 1, kLongCharted);
        bench::insertQuotes(db, bench::makeQuotes(kCompanies, kDays));
        bench::insertQuotes(db, bench::makeQuotes(1, kLongDays, kLongCharted));
        t.commit();
        return f;
    }();
    return *folder;
}

void drawChart(benchmark::State &state, qint64 charted, int days)
{
    bench::ensureApplication();
    bench::BenchFolder &folder = market();
    Globals::reset();
    g().programFolder = folder.path();
    g().db = Database::open(folder.databasePath(), bench::BenchFolder::key());
    OpenCompanies();
    {
        MainWindow w;
        w.resize(1280, 1024);
        ScaleFormControls(&w, 0);
        w.DefinirGraficas();
        w.Cargando = true;
        for (int i = 1; i <= 6; ++i)
            w.Check2[i]->setChecked(true);
        w.Cargando = false;
        {
            // Only the drawing is measured, not what a change of company does.
            const QSignalBlocker quiet(w.Text1);
            w.Text1->setText(QStringLiteral("EMPRESA %1").arg(charted));
        }
        // The first drawing reads the company's rows; the loop measures
        // drawing it again, as a change of series, candles or scale does.
        w.DibujarGrafica();
        for (auto _ : state) {
            w.DibujarGrafica();
            benchmark::DoNotOptimize(w.MaximoGrafica);
            benchmark::DoNotOptimize(w.Picture1->image().constBits());
            benchmark::DoNotOptimize(w.Picture2->image().constBits());
            benchmark::DoNotOptimize(w.Picture3->image().constBits());
        }
    }
    Globals::reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * days);
}

void BM_DibujarGrafica5000(benchmark::State &state) { drawChart(state, kCharted, kDays); }
BENCHMARK(BM_DibujarGrafica5000)->Unit(benchmark::kMillisecond);

void BM_DibujarGrafica20000(benchmark::State &state) { drawChart(state, kLongCharted, kLongDays); }
BENCHMARK(BM_DibujarGrafica20000)->Unit(benchmark::kMillisecond);

} // namespace
