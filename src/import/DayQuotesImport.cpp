#include "import/DayQuotesImport.h"

#include "core/CompanyIndex.h"
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "import/ImportNotices.h"
#include "import/QuoteDates.h"
#include "import/StoredDays.h"
#include "import/WebDayFileImport.h"
#include "platform/Database.h"
#include "platform/Services.h"
#include "text/TextConversions.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// A row the table refuses (a second row of a company and date, a row without
// a date) is passed over; the rest of the day goes in.
const QString kInsert = QStringLiteral(
    "INSERT OR IGNORE INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kDeleteDay = QStringLiteral("DELETE FROM bolsa WHERE Fecha = ?");

// The companies that a day's texts name, found through an index of the
// company recordset read once for the day, so that a day naming thousands of
// companies costs one pass over the recordset, not one per text.
class DayCompanies {
public:
    explicit DayCompanies(CompanyText kind) : kind_(kind) {}

    // True when a row of the text has a company to go to: one the text
    // names by now, or a new one. Found out without writing, so that a day
    // with no such row is known before the database's lock is asked for.
    bool givesRow(const QString &text) const { return known(text) != kSkipped; }

    // The company the text names: trimmed of blanks, found as a ticker (with
    // TickerThenShortName), then as a short name, also against short names
    // stored with blanks around them; when none has it, a new company named
    // by the untrimmed text. 0 for a blank text and for a text that names a
    // portfolio series: such a row is skipped.
    qint64 codeFor(const QString &text)
    {
        qint64 code = known(text);
        if (code == kToCreate) {
            code = NewCompanyCode(text);
            index_.add(code, QVariant(), text);
            addedAny_ = true;
        }
        return code;
    }

    // True once a company was created for a text.
    bool addedAny() const { return addedAny_; }

private:
    static constexpr qint64 kSkipped = 0;
    static constexpr qint64 kToCreate = -1;

    // The company the text names by now, as codeFor finds it; kToCreate when
    // none does (a new code is always below the portfolio series'), kSkipped
    // when its row is skipped.
    qint64 known(const QString &text) const
    {
        const QString bare = trimBlanks(text);
        if (bare.isEmpty() || NamesPortfolioSeries(bare))
            return kSkipped;
        qint64 code = kind_ == CompanyText::TickerThenShortName ? index_.byTicker(bare) : 0;
        if (code == 0)
            code = index_.byShortName(bare);
        if (code == 0)
            code = index_.byTrimmedShortName(bare);
        if (code == 0)
            return kToCreate;
        return code >= PortfolioCodeBase ? kSkipped : code;
    }

    CompanyText kind_;
    bool addedAny_ = false;
    CompanyIndex index_;
};

QVariant dateValue(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
    return QVariant();
}

// A number column takes a number; a value that is none leaves it empty.
QVariant numberValue(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? QVariant(d) : QVariant();
    }
    default:
        return QVariant();
    }
}

// True when the failure being handled is another program's lock held past
// the wait.
bool lockedOutNow()
{
    const std::exception_ptr failure = std::current_exception();
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseError &e) {
        return e.lockedOut();
    } catch (...) {
        return false;
    }
}

} // namespace

bool dayWanted(const QDate &day, const FileImportHooks &hooks)
{
    return (hooks.sobre && hooks.sobre()) || !dayHasQuotes(day);
}

RetryQuestion retryWhenLocked(const FileImportHooks &hooks, const QDate &day, const QString &file)
{
    if (!hooks.retryLocked)
        return {};
    return [&hooks, day, file] { return lockedOutNow() && hooks.retryLocked(day, file); };
}

void storeDayOrTell(const QDate &day, const QString &file, const FileImportHooks &hooks,
                    const std::function<void()> &store)
{
    if (hooks.stopped && hooks.stopped()) {
        if (hooks.notStored)
            hooks.notStored(day, DatabaseError(0, QStringLiteral("importación interrumpida")), file);
        return;
    }
    if (!hooks.notStored) {
        storeRetrying(store);
        return;
    }
    try {
        storeRetrying(store, retryWhenLocked(hooks, day, file));
    } catch (const DatabaseError &e) {
        hooks.notStored(day, e, file);
    } catch (const std::exception &e) {
        hooks.notStored(day, DatabaseError(0, QString::fromUtf8(e.what())), file);
    }
}

int importDayRows(const QDate &day, const QString &progressText, const QList<DayQuoteRow> &rows, CompanyText kind,
                  const FileImportHooks &hooks, const std::function<void()> &beforeRows)
{
    if (hooks.showProgress)
        hooks.showProgress(progressText);
    if (hooks.processEvents)
        hooks.processEvents();
    if (beforeRows)
        beforeRows();
    Database &db = gDB();
    if (!g().empresas.isOpen())
        OpenCompanies();
    DayCompanies companies(kind);
    // The day keeps its rows unless the file gives rows to put in their
    // place. Whether it does is known from the rows and the company list
    // alone: a day that stores nothing neither waits for another program's
    // lock nor creates a company.
    const QVariant dayIso = day.toString(Qt::ISODate);
    if (std::none_of(rows.cbegin(), rows.cend(), [&](const DayQuoteRow &row) {
            return dateValue(row.fecha) == dayIso && companies.givesRow(row.company);
        }))
        throw DatabaseError(0, ImportNotices::noQuotesToStore());

    // Companies first, in a transaction of their own: a company once created
    // stays in the shared recordset, so it must not be undone by a rollback
    // of the rows.
    QList<qint64> codes;
    codes.reserve(rows.size());
    try {
        Transaction created(db);
        QHash<QString, qint64> known;
        for (const DayQuoteRow &row : rows) {
            auto it = known.constFind(row.company);
            if (it == known.constEnd())
                it = known.insert(row.company, companies.codeFor(row.company));
            codes << it.value();
        }
        created.commit();
    } catch (...) {
        // Companies rolled back leave the shared recordset too. Only then is
        // it read again: a lock that kept the transaction from beginning
        // would keep that reading out as well, and make the user wait twice
        // before being asked.
        if (companies.addedAny())
            OpenCompanies();
        throw;
    }

    Transaction transaction(db);
    if (hooks.sobre && hooks.sobre())
        db.exec(kDeleteDay, {dayIso});
    else if (dayHasQuotes(day))
        return 0; // stored meanwhile, while events ran
    Statement &insert = db.cached(kInsert);
    int added = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (codes.at(i) == 0)
            continue;
        const DayQuoteRow &row = rows.at(i);
        insert.reset();
        insert.bindInt64(1, codes.at(i));
        insert.bind(2, dateValue(row.fecha));
        insert.bind(3, numberValue(row.anterior));
        insert.bind(4, numberValue(row.ultimo));
        insert.bind(5, numberValue(row.dif));
        insert.bind(6, numberValue(row.volumen));
        insert.bind(7, numberValue(row.maximo));
        insert.bind(8, numberValue(row.minimo));
        insert.bind(9, numberValue(row.efect));
        added += insert.exec();
    }
    const QDate newest = QuoteDates(db).UltFecha(day);
    transaction.commit();
    if (added > 0)
        StoredDays::add(newest);
    return added;
}
