#include "holdings/PortfolioSeries.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "core/MainWindowLink.h"
#include "platform/Database.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// One quote of a held company, by the index of its trading date.
struct HeldQuote {
    int day;
    double ultimo, maximo, minimo, volumen;
};

// The quotes of one company from the first replayed date on, oldest first,
// walked forward as the replay moves through the dates.
struct CompanyQuotes {
    std::vector<HeldQuote> rows;
    size_t cursor = 0;

    const HeldQuote *at(int day)
    {
        while (cursor < rows.size() && rows[cursor].day < day)
            ++cursor;
        return cursor < rows.size() && rows[cursor].day == day ? &rows[cursor] : nullptr;
    }
};

struct Operation {
    int day; // index of the trading date it is replayed at
    qint64 valor;
    double cantidad;
    double total;
};

struct Slot {
    qint64 code = 0; // 0: free
    double quantity = 0;
};

// The holdings of the replay: slots that a company takes and frees again.
class SlotTable {
public:
    void apply(const Operation &op)
    {
        // Searching from the highest used slot down, the company's own slot
        // and the free slot met last are the lowest such numbers.
        int own = -1;
        int free = -1;
        for (int s = int(slots_.size()) - 1; s >= 0; --s) {
            if (slots_[size_t(s)].code == op.valor)
                own = s;
            if (slots_[size_t(s)].code == 0)
                free = s;
        }
        int s = own >= 0 ? own : free;
        if (s < 0) {
            slots_.push_back({});
            s = int(slots_.size()) - 1;
        }
        Slot &slot = slots_[size_t(s)];
        slot.code = op.valor;
        slot.quantity += op.cantidad;
        if (slot.quantity == 0)
            slot.code = 0;
    }
    const std::vector<Slot> &all() const { return slots_; }

private:
    std::vector<Slot> slots_;
};

class RunningFlag {
public:
    explicit RunningFlag(bool &flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }

private:
    bool &flag_;
};

bool &rebuildRunning()
{
    static bool running = false;
    return running;
}

QDate iso(const QString &s) { return QDate::fromString(s, Qt::ISODate); }

QString newestDate(Database &db) { return db.scalar(QStringLiteral("SELECT max(Fecha) FROM bolsa")).toString(); }

void deleteSeries(Database &db, qint64 code)
{
    db.exec(QStringLiteral("DELETE FROM bolsa WHERE Valor = ?"), {code});
}

// One row of the series as the replay computes it.
struct SeriesRow {
    QString fecha;
    double anterior, ultimo, maximo, minimo, volumen, efect;
};

void insertRows(Database &db, qint64 code, const std::vector<SeriesRow> &rows)
{
    Statement &ins = db.cached(QStringLiteral(
        "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Maximo, minimo, Volumen, Efect) VALUES (?,?,?,?,?,?,?,?)"));
    for (auto r = rows.begin(); r != rows.end(); ++r) {
        ins.reset();
        ins.bindInt64(1, code);
        ins.bindText(2, r->fecha);
        ins.bindDouble(3, r->anterior);
        ins.bindDouble(4, r->ultimo);
        ins.bindDouble(5, r->maximo);
        ins.bindDouble(6, r->minimo);
        ins.bindDouble(7, r->volumen);
        ins.bindDouble(8, r->efect);
        ins.exec();
    }
}

// Leaves exactly `rows` as the series. A date whose one stored row already
// holds the values is not written again, and a changed one is updated in
// place, so a rebuild that changes little writes little: deleting and adding
// every row would rewrite the whole date index of the quotes table.
void replaceSeries(Database &db, qint64 code, const std::vector<SeriesRow> &rows)
{
    struct Stored {
        int count;
        SeriesRow row;
        bool difEmpty;
    };
    std::map<QString, Stored> stored;
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT Fecha, count(*), Anterior, Ultimo, Maximo, minimo, Volumen, Efect, Dif IS NULL "
            "FROM bolsa WHERE Valor = ? GROUP BY Fecha"));
        st.bindInt64(1, code);
        while (st.step())
            stored[st.text(0)] = {int(st.int64(1)),
                                  {st.text(0), st.real(2), st.real(3), st.real(4), st.real(5), st.real(6), st.real(7)},
                                  st.int64(8) != 0};
    }
    Statement &update = db.cached(QStringLiteral(
        "UPDATE bolsa SET Anterior = ?, Ultimo = ?, Maximo = ?, minimo = ?, Volumen = ?, Efect = ?, Dif = NULL "
        "WHERE Valor = ? AND Fecha = ?"));
    Statement &remove = db.cached(QStringLiteral("DELETE FROM bolsa WHERE Valor = ? AND Fecha = ?"));
    std::vector<SeriesRow> added;
    for (const SeriesRow &r : rows) {
        const auto it = stored.find(r.fecha);
        if (it == stored.end()) {
            added.push_back(r);
            continue;
        }
        const Stored s = it->second;
        stored.erase(it);
        if (s.count == 1) {
            const SeriesRow &o = s.row;
            if (s.difEmpty && o.anterior == r.anterior && o.ultimo == r.ultimo && o.maximo == r.maximo &&
                o.minimo == r.minimo && o.volumen == r.volumen && o.efect == r.efect)
                continue;
            update.reset();
            update.bindAll({r.anterior, r.ultimo, r.maximo, r.minimo, r.volumen, r.efect, code, r.fecha});
            update.exec();
            continue;
        }
        remove.reset();
        remove.bindAll({code, r.fecha});
        remove.exec();
        added.push_back(r);
    }
    for (const auto &[fecha, s] : stored) {
        remove.reset();
        remove.bindAll({code, fecha});
        remove.exec();
    }
    insertRows(db, code, added);
}

} // namespace

std::vector<QString> tradingDatesWithout(Database &db, qint64 code)
{
    // One step through the date index per date, instead of a pass over
    // every quote row.
    std::vector<QString> dates;
    Statement st = db.prepare(QStringLiteral(
        "WITH RECURSIVE d(f) AS (SELECT (SELECT Fecha FROM bolsa WHERE Valor <> ?1 ORDER BY Fecha LIMIT 1) "
        "UNION ALL SELECT (SELECT Fecha FROM bolsa WHERE Fecha > f AND Valor <> ?1 ORDER BY Fecha LIMIT 1) "
        "FROM d WHERE f IS NOT NULL) "
        "SELECT f FROM d WHERE f IS NOT NULL"));
    st.bindInt64(1, code);
    while (st.step())
        dates.push_back(st.text(0));
    return dates;
}

std::vector<QString> tradingDates(Database &db) { return tradingDatesWithout(db, 0); }

SeriesResult rebuildPortfolioSeries(Database &db, qint64 user, int mode, SeriesMemory &memory,
                                    const std::function<void()> &yield)
{
    SeriesResult result;
    if (rebuildRunning()) {
        result.outcome = SeriesOutcome::AlreadyRunning;
        return result;
    }
    RunningFlag running(rebuildRunning());
    const bool incremental = mode == 1;
    const qint64 code = PortfolioCodeBase + user;
    if (memory.user != user) {
        memory = SeriesMemory{};
        memory.user = user;
    }

    // Every date of the quotes table's date index may change in one
    // transaction; a page cache that holds them saves spilling them early.
    struct CacheSize {
        Database &db;
        QVariant before;
        explicit CacheSize(Database &d) : db(d), before(d.scalar(QStringLiteral("PRAGMA cache_size")))
        {
            db.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        }
        ~CacheSize()
        {
            try {
                db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(before.toLongLong()));
            } catch (...) {
            }
        }
    } cache(db);
    Transaction tx(db);
    if (incremental) {
        // The latest incremental run completed the series, and no trading
        // date has come since.
        if (memory.lastSet && memory.lastDate == memory.newestTradingDate &&
            iso(newestDate(db)) == memory.newestTradingDate) {
            result.outcome = SeriesOutcome::AlreadyComplete;
            return result;
        }
        const QVariant last = db.scalar(QStringLiteral("SELECT max(Fecha) FROM bolsa WHERE Valor = ?"), {code});
        memory.lastSet = true;
        memory.lastDate = last.isNull() ? QDate(1900, 1, 1) : iso(last.toString());
    }

    // A full rebuild replaces the series: the dates are those of the other
    // rows, as they stand once the series is gone.
    const std::vector<QString> dates = incremental ? tradingDates(db) : tradingDatesWithout(db, code);
    if (dates.empty()) {
        if (!incremental)
            deleteSeries(db, code);
        result.outcome = SeriesOutcome::NoTradingDates;
        tx.commit();
        return result;
    }
    memory.newestTradingDate = iso(dates.back());

    int first = 0;
    int rowAlreadyThere = -1;
    if (incremental) {
        const QString last = memory.lastDate.toString(Qt::ISODate);
        const auto it = std::lower_bound(dates.begin(), dates.end(), last);
        if (it != dates.end() && *it == last) {
            first = int(it - dates.begin());
            rowAlreadyThere = first;
        }
    }

    // The operations, each at the first trading date on or after its own
    // (the earlier ones at the first date of the loop); those after the
    // newest trading date are not replayed. Within one date they keep the
    // order in which they were stored.
    std::vector<Operation> ops;
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT Valor, Cantidad, Total_operacion, Fecha_operacion FROM historico "
            "WHERE Usuario = ? AND Fecha_operacion IS NOT NULL AND Fecha_operacion <= ? ORDER BY Id"));
        st.bindInt64(1, user);
        st.bindText(2, dates.back());
        while (st.step()) {
            const QString when = st.text(3);
            const int day = int(std::lower_bound(dates.begin(), dates.end(), when) - dates.begin());
            ops.push_back({std::max(day, first), st.int64(0), st.real(1), st.real(2)});
        }
        std::stable_sort(ops.begin(), ops.end(), [](const Operation &a, const Operation &b) { return a.day < b.day; });
    }

    // The quotes of every company the operations touch, one read each.
    QHash<qint64, CompanyQuotes> quotes;
    {
        Statement &st = db.cached(QStringLiteral(
            "SELECT Fecha, Ultimo, Maximo, minimo, Volumen FROM bolsa WHERE Valor = ? AND Fecha >= ? ORDER BY Fecha"));
        for (const Operation &op : ops) {
            if (quotes.contains(op.valor))
                continue;
            CompanyQuotes &q = quotes[op.valor];
            st.reset();
            st.bindInt64(1, op.valor);
            st.bindText(2, dates[size_t(first)]);
            size_t day = size_t(first);
            while (st.step()) {
                const QString when = st.text(0);
                while (day < dates.size() && dates[day] < when)
                    ++day;
                if (day == dates.size())
                    break;
                // A second row of the same company and date is not the one found.
                if (!q.rows.empty() && q.rows.back().day == int(day))
                    continue;
                q.rows.push_back({int(day), st.real(1), st.real(2), st.real(3), st.real(4)});
            }
        }
    }

    std::vector<SeriesRow> rows;
    SlotTable held;
    double reference = 0;
    size_t nextOp = 0;
    for (int day = first; day < int(dates.size()); ++day) {
        if (yield)
            yield();
        for (; nextOp < ops.size() && ops[nextOp].day == day; ++nextOp) {
            reference += ops[nextOp].total;
            held.apply(ops[nextOp]);
        }
        double value = 0, high = 0, low = 0, volume = 0;
        int found = 0;
        for (const Slot &slot : held.all()) {
            if (slot.quantity <= 0)
                continue;
            const HeldQuote *q = quotes[slot.code].at(day);
            if (!q)
                continue;
            ++found;
            value += slot.quantity * q->ultimo;
            high += slot.quantity * q->maximo;
            low += slot.quantity * q->minimo;
            volume += q->volumen;
        }
        if (value == 0)
            continue;
        if (day != rowAlreadyThere) {
            const double ultimo = value / 1000;
            const double volumen = std::trunc(volume / found);
            rows.push_back({dates[size_t(day)], reference != 0 ? reference / 1000 : ultimo, ultimo, high / 1000,
                            low / 1000, volumen, volumen * ultimo / 1000});
        }
        reference = value;
    }
    if (incremental)
        insertRows(db, code, rows);
    else
        replaceSeries(db, code, rows);
    result.rowsWritten = int(rows.size());
    tx.commit();
    return result;
}

int generatePortfolioSeriesFromQuery(Database &db, qint64 user, const std::function<void()> &yield)
{
    const qint64 code = PortfolioCodeBase + user;
    Transaction tx(db);
    deleteSeries(db, code);
    int written = 0;
    const std::vector<QString> dates = tradingDates(db);
    for (const QString &date : dates) {
        db.exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = ?"), {date});
        Statement st = db.prepare(QStringLiteral(
            "SELECT Anterior, Ultimo, Volumen, Maximo, minimo, Efect FROM Tolvena_Flotante_Total"));
        if (st.step()) {
            const double anterior = st.real(0);
            const double ultimo = st.real(1);
            db.exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, "
                                   "Efect) VALUES (?,?,?,?,?,?,?,?,?)"),
                    {code, date, anterior, ultimo, ultimo != 0 ? QVariant((ultimo - anterior) * 100 / ultimo) : QVariant(),
                     st.value(2), st.value(3), st.value(4), st.value(5)});
            ++written;
        }
        if (yield)
            yield();
    }
    tx.commit();
    return written;
}

void RebuildPortfolioSeries(int &mode)
{
    static SeriesMemory memory;
    if (rebuildRunning())
        return;
    MainWindowLink *link = mainWindowLink();
    const bool timerWas = link && link->timerEnabled();
    if (link)
        link->setTimerEnabled(false);
    struct Restore {
        MainWindowLink *link;
        bool timer;
        ~Restore()
        {
            if (link)
                link->setTimerEnabled(timer);
        }
    } restore{link, timerWas};
    SeriesResult r;
    {
        BusyCursor busy;
        // Paint and timer events pass; the user's input waits, so no handler
        // writes into the rebuild's transaction.
        r = rebuildPortfolioSeries(gDB(), g().user, mode, memory,
                                   [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }
    if (r.outcome == SeriesOutcome::NoTradingDates)
        services().msgBox(QStringLiteral("error generando tolvena"), Msg::OKOnly, QStringLiteral("Atención"));
}
