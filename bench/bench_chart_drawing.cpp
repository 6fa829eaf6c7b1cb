// A full chart drawing of one company with 5,000 trading days, read from a
// database file holding 150 companies: the rows loaded, the points and the
// indicator computed, and the price, turnover and indicator panels drawn
// into 1280 x 1024 pixels between them. Compare with BM_DrawLinesBaseline5000.
#include "bench_support.h"

#include "charts/ChartDrawing.h"
#include "charts/ChartPanels.h"
#include "core/Globals.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCompanies = 150;
constexpr int kDays = 5000;
constexpr qint64 kCharted = 75;

// Widgets need an application; the benchmark main makes none.
void ensureApplication()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tolvena_bench";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// The database of 150 companies is built once for the run.
bench::BenchFolder &market()
{
    static bench::BenchFolder *folder = [] {
        auto *f = new bench::BenchFolder;
        Database &db = f->db();
        Transaction t(db);
        Statement &st = db.cached(QStringLiteral(
            "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
            "VALUES (?,?,?,?,?,?,?,?,?)"));
        for (const auto &r : bench::makeQuotes(kCompanies, kDays)) {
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
        t.commit();
        return f;
    }();
    return *folder;
}

void BM_DibujarGrafica5000(benchmark::State &state)
{
    ensureApplication();
    Database &db = market().db();
    Globals::state().logaritmica = false;
    PictureBox prices, turnover, indicator;
    prices.resize(1280, 600);
    turnover.resize(1280, 200);
    indicator.resize(1280, 224);
    ChartPanels panels;
    setUpChartPanels(panels, &prices, &turnover, &indicator);
    ChartOptions options;
    options.Check2 = {0, 1, 1, 1, 1, 1, 1};
    options.indicatorVisible = true;
    for (auto _ : state) {
        const ChartResult r = ChartDrawing(panels, options).draw(db, kCharted, QStringLiteral("EMPRESA 75"));
        benchmark::DoNotOptimize(r.points);
        benchmark::DoNotOptimize(prices.image().constBits());
        benchmark::DoNotOptimize(turnover.image().constBits());
        benchmark::DoNotOptimize(indicator.image().constBits());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDays);
}
BENCHMARK(BM_DibujarGrafica5000)->Unit(benchmark::kMillisecond);

} // namespace
