// The program's start-up up to the login window, on a database of a million
// quote rows (106 companies over 36 years of weekdays) and on one holding a
// single day of the same companies: the main window is built offscreen, its
// load and first activation run (the first company is chosen; its chart is
// left to be drawn behind the login window), and the clock stops when the
// login window is shown. The two should take about as long.
#include "bench_support.h"

#include "core/Globals.h"
#include "main/windows/MainWindow.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kCompanies = 106;
constexpr int kLongHistory = 36 * 261;

// Services that answer every box with OK, stop the clock at the first modal
// window (the login window) and close it at once, and ignore the exit the
// program asks for when nobody logged in.
class StartupServices : public Services {
public:
    QElapsedTimer clock;
    qint64 loginShownNs = -1;

    int msgBox(const QString &, int, const QString &) override { return Msg::OK; }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    void showModal(QWidget *) override
    {
        if (loginShownNs < 0)
            loginShownNs = clock.nsecsElapsed();
    }
    bool openUrl(const QUrl &) override { return false; }
    bool openProgramReport(const QString &) override { return false; }
    void beep() override {}
    void setBusy(bool) override {}
    QDate today() override { return QDate(2026, 12, 1); }
    QDateTime now() override { return QDateTime(today(), QTime(10, 0)); }
    qint64 elapsedMs() override { return clock.elapsed(); }
    double random() override { return 0.5; }
    void exitProgram(int) override {}
    void logOff() override {}
};

bench::BenchFolder *makeMarket(int days)
{
    auto *f = new bench::BenchFolder;
    Database &db = f->db();
    Transaction t(db);
    bench::insertCompanies(db, 1, kCompanies);
    bench::insertQuotes(db, bench::makeQuotes(kCompanies, days));
    t.commit();
    // The program opens the file itself, with the key of its settings.
    Settings::setProgramFolder(f->path());
    Settings::setValue(QString::fromLatin1(Settings::DatabasePassword), bench::BenchFolder::key());
    return f;
}

void startUp(benchmark::State &state, bench::BenchFolder &folder)
{
    bench::ensureApplication();
    auto fake = std::make_unique<StartupServices>();
    StartupServices &services = *fake;
    std::unique_ptr<Services> before = setServices(std::move(fake));
    for (auto _ : state) {
        Globals::reset();
        Settings::setProgramFolder(folder.path());
        g().programFolder = folder.path();
        services.loginShownNs = -1;
        services.clock.start();
        {
            MainWindow w;
            w.Form_Load();
            w.show();
            w.Form_Activate();
            if (services.loginShownNs < 0)
                state.SkipWithError("the login window was never shown");
            state.SetIterationTime(double(services.loginShownNs) / 1e9);
        }
    }
    Globals::reset();
    setServices(std::move(before));
}

void BM_StartupToLogin1M(benchmark::State &state)
{
    static bench::BenchFolder *folder = makeMarket(kLongHistory);
    startUp(state, *folder);
}
BENCHMARK(BM_StartupToLogin1M)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartupToLogin1Day(benchmark::State &state)
{
    static bench::BenchFolder *folder = makeMarket(1);
    startUp(state, *folder);
}
BENCHMARK(BM_StartupToLogin1Day)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
