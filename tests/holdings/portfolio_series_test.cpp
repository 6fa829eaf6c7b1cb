// The portfolio value series rebuilt from the operations history: the
// examples of its rules, the incremental and full modes, the one
// transaction and the guard against a second run, and a randomised
// comparison with a plain replay that reads one date at a time.
#include "holdings/PortfolioSeries.h"
#include "holdings/HoldingsFixture.h"
#include "platform/Recordset.h"
#include "support/FakeMainWindow.h"

#include <random>

namespace {

struct SeriesRow {
    QString fecha;
    double anterior, ultimo, maximo, minimo, volumen, efect;
    bool difEmpty;
    bool operator==(const SeriesRow &) const = default;
};

void PrintTo(const SeriesRow &r, std::ostream *os)
{
    *os << r.fecha.toStdString() << " A=" << r.anterior << " U=" << r.ultimo << " Mx=" << r.maximo
        << " mn=" << r.minimo << " V=" << r.volumen << " E=" << r.efect;
}

const QDate kMon(2006, 1, 2); // a Monday

struct SeriesTest : HoldingsFixture {
    SeriesMemory memory;
    const qint64 code = PortfolioCodeBase + kUser;

    std::vector<SeriesRow> series(qint64 c = 0)
    {
        std::vector<SeriesRow> rows;
        Recordset r = Recordset::query(db(), "SELECT * FROM bolsa WHERE Valor = ? ORDER BY Fecha", {c ? c : code});
        for (; !r.eof(); r.MoveNext())
            rows.push_back({r.text("Fecha"), r.number("Anterior"), r.number("Ultimo"), r.number("Maximo"),
                            r.number("minimo"), r.number("Volumen"), r.number("Efect"), r.field("Dif").isNull()});
        return rows;
    }
    SeriesResult run(int mode) { return rebuildPortfolioSeries(db(), kUser, mode, memory); }
};

TEST_F(SeriesTest, ABuyIsValuedAtEachCloseAgainstTheMoneyPutIn)
{
    quote(kTef, kMon, 12, 0, 1000, 12.5, 11.5);
    quote(kTef, kMon.addDays(1), 12.5, 0, 3000, 13, 12);
    operation(kTef, 100, 1250, kMon);
    EXPECT_EQ(run(0).rowsWritten, 2);
    const std::vector<SeriesRow> want = {
        {"2006-01-02", 1.25, 1.2, 1.25, 1.15, 1000, 1.2, true},
        {"2006-01-03", 1.2, 1.25, 1.3, 1.2, 3000, 3.75, true},
    };
    EXPECT_EQ(series(), want);
}

TEST_F(SeriesTest, WeekendOperationsWaitForMondayAndSlotsAreFreedAndReused)
{
    const QDate fri = kMon.addDays(4), sat = kMon.addDays(5), nextMon = kMon.addDays(7);
    for (QDate d : {kMon, fri, nextMon}) {
        quote(kTef, d, 10, 0, 1000);
        quote(kSan, d, 20, 0, 2001);
        quote(kBbva, d, 5, 0, 500);
    }
    operation(kTef, 10, 100, kMon);   // slot 1
    operation(kSan, 10, 200, kMon);   // slot 2
    operation(kTef, -10, -90, fri);   // frees slot 1
    operation(kBbva, 20, 100, sat);   // Saturday: replayed on Monday, into slot 1
    operation(kSan, 5, 100, QDate(2006, 2, 1)); // after the newest date: never replayed
    run(0);
    const std::vector<SeriesRow> rows = series();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].ultimo, 0.3);
    EXPECT_DOUBLE_EQ(rows[0].volumen, 1500); // (1000 + 2001) / 2, fraction cut off
    EXPECT_DOUBLE_EQ(rows[1].ultimo, 0.2);   // Friday: Santander only
    EXPECT_DOUBLE_EQ(rows[1].anterior, 0.3 - 0.09);
    EXPECT_DOUBLE_EQ(rows[1].volumen, 2001);
    EXPECT_DOUBLE_EQ(rows[2].ultimo, 0.3);   // Monday: Santander and the Saturday's BBVA
    EXPECT_DOUBLE_EQ(rows[2].anterior, 0.3);
    EXPECT_DOUBLE_EQ(rows[2].volumen, 1250);
}

TEST_F(SeriesTest, DaysWorthNothingWriteNoRowAndTheMoneyPutInKeepsGrowing)
{
    quote(kTef, kMon, 10);
    quote(kSan, kMon.addDays(1), 20); // Telefónica not quoted that day
    quote(kTef, kMon.addDays(2), 11);
    operation(kTef, 10, 100, kMon);
    operation(kTef, 10, 120, kMon.addDays(1));
    run(0);
    const std::vector<SeriesRow> rows = series();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].fecha, QStringLiteral("2006-01-04"));
    EXPECT_DOUBLE_EQ(rows[1].anterior, 0.22); // the first day's 100 plus the 120 bought
    EXPECT_DOUBLE_EQ(rows[1].ultimo, 0.22);

    // A user without operations gets no row.
    memory = {};
    EXPECT_EQ(rebuildPortfolioSeries(db(), kUser + 1, 0, memory).rowsWritten, 0);
    EXPECT_TRUE(series(PortfolioCodeBase + kUser + 1).empty());
}

TEST_F(SeriesTest, IncrementalRunsContinueTheSeriesAndMatchAFullRebuild)
{
    QDate d = kMon;
    std::vector<QDate> days;
    for (int i = 0; i < 10; ++i, d = d.addDays(d.dayOfWeek() == 5 ? 3 : 1))
        days.push_back(d);
    auto addQuotes = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            quote(kTef, days[size_t(i)], 10 + i, 0, 100 + i, 11 + i, 9 + i);
            quote(kSan, days[size_t(i)], 20 - i, 0, 300, 21 - i, 19 - i);
        }
    };
    addQuotes(0, 5);
    operation(kTef, 10, 100, days[0]);
    operation(kSan, 5, 100, days[2]);
    operation(kTef, 5, 60, days[7]);
    operation(kSan, -5, -70, days[8]);

    EXPECT_EQ(run(1).rowsWritten, 5);
    // The next run finds the series complete and writes nothing; from then
    // on an incremental run ends at once.
    const SeriesResult again = run(1);
    EXPECT_EQ(again.outcome, SeriesOutcome::Done);
    EXPECT_EQ(again.rowsWritten, 0);
    EXPECT_EQ(run(1).outcome, SeriesOutcome::AlreadyComplete);
    // A new trading date arrives: the series continues from its newest row.
    addQuotes(5, 10);
    const SeriesResult more = run(1);
    EXPECT_EQ(more.outcome, SeriesOutcome::Done);
    EXPECT_EQ(more.rowsWritten, 5);
    EXPECT_EQ(run(1).rowsWritten, 0); // the newest row is the newest date: nothing new
    const std::vector<SeriesRow> incremental = series();

    EXPECT_EQ(run(0).rowsWritten, 10);
    EXPECT_EQ(series(), incremental);
}

TEST_F(SeriesTest, TheRememberedCompletionBelongsToItsUser)
{
    quote(kTef, kMon, 10);
    operation(kTef, 10, 100, kMon);
    operation(kTef, 10, 100, kMon, kUser + 1);
    EXPECT_EQ(run(1).rowsWritten, 1);
    run(1);
    EXPECT_EQ(run(1).outcome, SeriesOutcome::AlreadyComplete);
    EXPECT_EQ(rebuildPortfolioSeries(db(), kUser + 1, 1, memory).rowsWritten, 1);
}

TEST_F(SeriesTest, MoreThanFiftyCompaniesHeldAtOnceAreAllValued)
{
    for (qint64 c = 1; c <= 60; ++c) {
        quote(c, kMon, 1);
        operation(c, 1, 1, kMon);
    }
    run(0);
    ASSERT_EQ(series().size(), 1u);
    EXPECT_DOUBLE_EQ(series()[0].ultimo, 0.06);
}

TEST_F(SeriesTest, NoTradingDateWritesNothingAndAFailureLeavesTheOldSeries)
{
    EXPECT_EQ(run(0).outcome, SeriesOutcome::NoTradingDates);

    quote(kTef, kMon, 10);
    quote(kTef, kMon.addDays(1), 11);
    operation(kTef, 10, 100, kMon);
    run(0);
    const std::vector<SeriesRow> before = series();
    db().exec("UPDATE historico SET Cantidad = 20");
    const QVariant cacheSize = db().scalar("PRAGMA cache_size");
    int days = 0;
    EXPECT_THROW(rebuildPortfolioSeries(db(), kUser, 0, memory,
                                        [&] {
                                            if (++days == 2)
                                                throw std::runtime_error("interrupted");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(series(), before);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar("PRAGMA cache_size"), cacheSize); // the run's larger page cache is given back
}

TEST_F(SeriesTest, ARebuildAskedForDuringARebuildDoesNothing)
{
    quote(kTef, kMon, 10);
    operation(kTef, 10, 100, kMon);
    SeriesResult inner;
    SeriesMemory other;
    run(0);
    rebuildPortfolioSeries(db(), kUser, 0, memory, [&] { inner = rebuildPortfolioSeries(db(), kUser, 0, other); });
    EXPECT_EQ(inner.outcome, SeriesOutcome::AlreadyRunning);
    EXPECT_EQ(series().size(), 1u);
}

TEST_F(SeriesTest, TheProcedureStopsTheTimerAndRestoresItAndThePointerOnEveryWayOut)
{
    FakeMainWindow main;
    setMainWindowLink(&main);
    int mode = 1;
    RebuildPortfolioSeries(mode); // no trading date
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("error generando tolvena"));
    EXPECT_EQ(fake->boxes[0].style, Msg::OKOnly);
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(main.timer);
    EXPECT_EQ(fake->busyDepth, 0);
    EXPECT_EQ(fake->busyCalls, 1);

    quote(kTef, kMon, 10);
    operation(kTef, 10, 100, kMon);
    mode = 0;
    RebuildPortfolioSeries(mode);
    EXPECT_EQ(series().size(), 1u);
    EXPECT_TRUE(main.timer);

    // A failing database: the error leaves, timer and pointer as they were.
    db().exec("DROP TABLE historico");
    main.timer = false;
    EXPECT_THROW(RebuildPortfolioSeries(mode), DatabaseError);
    EXPECT_FALSE(main.timer);
    EXPECT_EQ(fake->busyDepth, 0);
    setMainWindowLink(nullptr);
}

// The replay as a plain reading of its rules: one query for the operations
// and one for the quotes per date, a search per held company, slots searched
// from the highest down.
std::vector<SeriesRow> plainReplay(Database &db, qint64 user)
{
    std::vector<SeriesRow> rows;
    std::vector<std::pair<qint64, double>> held;
    double reference = 0;
    Recordset dates = Recordset::query(db, "SELECT Fecha FROM Fechas");
    QString previous;
    for (; !dates.eof(); dates.MoveNext()) {
        const QString date = dates.text("Fecha");
        Recordset ops = previous.isEmpty()
                            ? Recordset::query(db, "SELECT * FROM historico WHERE Fecha_operacion <= ? AND Usuario = ? "
                                                   "ORDER BY Id", {date, user})
                            : Recordset::query(db, "SELECT * FROM historico WHERE Fecha_operacion <= ? AND "
                                                   "Fecha_operacion > ? AND Usuario = ? ORDER BY Id",
                                               {date, previous, user});
        for (; !ops.eof(); ops.MoveNext()) {
            reference += ops.number("Total_operacion");
            const qint64 valor = ops.integer("Valor");
            int own = -1, free = -1;
            for (int s = int(held.size()) - 1; s >= 0; --s) {
                if (held[size_t(s)].first == valor)
                    own = s;
                if (held[size_t(s)].first == 0)
                    free = s;
            }
            int s = own >= 0 ? own : free;
            if (s < 0) {
                held.push_back({0, 0});
                s = int(held.size()) - 1;
            }
            held[size_t(s)].first = valor;
            held[size_t(s)].second += ops.number("Cantidad");
            if (held[size_t(s)].second == 0)
                held[size_t(s)].first = 0;
        }
        Recordset quotes = Recordset::query(db, "SELECT * FROM bolsa WHERE Fecha = ?", {date});
        double value = 0, high = 0, low = 0, volume = 0;
        int found = 0;
        for (const auto &[valor, quantity] : held) {
            if (quantity <= 0)
                continue;
            quotes.MoveFirst();
            quotes.FindFirst([valor = valor](const Recordset &r) { return r.integer("Valor") == valor; });
            if (quotes.NoMatch())
                continue;
            ++found;
            value += quantity * quotes.number("Ultimo");
            high += quantity * quotes.number("Maximo");
            low += quantity * quotes.number("minimo");
            volume += quotes.number("Volumen");
        }
        if (value != 0) {
            const double volumen = std::trunc(volume / found);
            rows.push_back({date, (reference != 0 ? reference : value) / 1000, value / 1000, high / 1000, low / 1000,
                            volumen, volumen * (value / 1000) / 1000, true});
            reference = value;
        }
        previous = date;
    }
    return rows;
}

TEST_F(SeriesTest, RandomHistoriesGiveTheRowsOfThePlainReplay)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        db().exec("DELETE FROM bolsa");
        db().exec("DELETE FROM historico");
        memory = {};
        std::mt19937 rng(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const QDate start(2005, 12, 1);
        for (int day = 0; day < 40; ++day) {
            const QDate d = start.addDays(day);
            if (d.dayOfWeek() > 5)
                continue;
            for (qint64 c = 1; c <= 8; ++c)
                if (uniform(0, 5) > 0) // some days a company is not quoted
                    quote(c, d, uniform(100, 2000) / 100.0, 0, uniform(0, 5000), uniform(100, 2100) / 100.0,
                          uniform(50, 1900) / 100.0);
        }
        for (int k = 0; k < 60; ++k) {
            const qint64 c = uniform(1, 8);
            const double q = uniform(-3, 6) * 10; // sales too, some leaving a position below 0
            if (q != 0)
                operation(c, q, q * uniform(5, 20), start.addDays(uniform(-5, 45)));
        }
        const std::vector<SeriesRow> want = plainReplay(db(), kUser);
        ASSERT_FALSE(want.empty());
        run(0);
        EXPECT_EQ(series(), want);
        // Half the dates, then the rest, incrementally: the same rows (the
        // holdings may sit in other held, so sums may differ in the last bit).
        const QString middle = want[want.size() / 2].fecha;
        db().exec("DELETE FROM bolsa WHERE Valor = ? AND Fecha > ?", {code, middle});
        memory = {};
        run(1);
        const std::vector<SeriesRow> continued = series();
        ASSERT_EQ(continued.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(continued[i].fecha, want[i].fecha);
            for (auto field : {&SeriesRow::anterior, &SeriesRow::ultimo, &SeriesRow::maximo, &SeriesRow::minimo,
                               &SeriesRow::volumen, &SeriesRow::efect})
                EXPECT_NEAR(continued[i].*field, want[i].*field, 1e-9) << i;
        }
        // A full rebuild over a stale series: a changed history, a date of
        // its own and a change in percent from the other builder all give way
        // to the replay's rows (the quotes table holds one row per day).
        db().exec("DELETE FROM historico WHERE Id % 3 = 0");
        quote(code, start.addDays(-30), 1);
        db().exec("UPDATE bolsa SET Dif = 5 WHERE Valor = ? AND Fecha = ?", {code, want[2].fecha});
        std::vector<SeriesRow> changed;
        {
            // The replay's rows once the stale series is gone (rolled back).
            Transaction without(db());
            db().exec("DELETE FROM bolsa WHERE Valor = ?", {code});
            changed = plainReplay(db(), kUser);
        }
        run(0);
        EXPECT_EQ(series(), changed);
    }
}

} // namespace
