// A full chart drawing of the main window at 1280 x 1024 for a company with
// 5,000 trading days, read from a database file holding 150 companies: the
// rows loaded, the points and the indicator computed, the price, turnover
// and indicator panels drawn and the figures written, every series box
// ticked. Compare with BM_DrawLinesBaseline5000.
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


// The database of 150 companies is built once for the run.
bench::BenchFolder &market()
{
    static bench::BenchFolder *folder = [] {
        auto *f = new bench::BenchFolder;
        Database &db = f->db();
        Transaction t(db);
        for (qint64 code = 1; code <= kCompanies; ++code)
            db.exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) "
                                   "VALUES (?, ?, ?, ?)"),
                    {code, QStringLiteral("EMPRESA %1").arg(code), QStringLiteral("EMP %1").arg(code),
                     QStringLiteral("E%1").arg(code)});
        bench::insertQuotes(db, bench::makeQuotes(kCompanies, kDays));
        t.commit();
        return f;
    }();
    return *folder;
}

void BM_DibujarGrafica5000(benchmark::State &state)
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
            w.Text1->setText(QStringLiteral("EMPRESA %1").arg(kCharted));
        }
        for (auto _ : state) {
            w.DibujarGrafica();
            benchmark::DoNotOptimize(w.MaximoGrafica);
            benchmark::DoNotOptimize(w.Picture1->image().constBits());
            benchmark::DoNotOptimize(w.Picture2->image().constBits());
            benchmark::DoNotOptimize(w.Picture3->image().constBits());
        }
    }
    Globals::reset();
    state.SetItemsProcessed(int64_t(state.iterations()) * kDays);
}
BENCHMARK(BM_DibujarGrafica5000)->Unit(benchmark::kMillisecond);

} // namespace
