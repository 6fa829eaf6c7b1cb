#include "import/DayQuotesImport.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "import/WebDayFileImport.h"
#include "import/StoredDays.h"
#include "platform/Database.h"
#include "text/TextConversions.h"

#include <QHash>
#include <cmath>

namespace {

// A row the table refuses (a second row of a company and date, a row without
// a date) is passed over; the rest of the day goes in.
const QString kInsert = QStringLiteral(
    "INSERT OR IGNORE INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kDeleteDay = QStringLiteral("DELETE FROM bolsa WHERE Fecha = ?");

// A short name stored with blanks around it (a company created from a padded
// text) still answers to the bare name.
qint64 findPaddedShortName(const QString &bare)
{
    Recordset &rs = g().empresas;
    const int index = rs.fieldIndex(QStringLiteral("ABREVIATURA11"));
    const bool found = rs.FindFirst([&](const Recordset &r) {
        const QVariant v = r.field(index);
        return !v.isNull() && equalsNoCase(trimBlanks(v.toString()), bare);
    });
    return found ? rs.field(QStringLiteral("Codigo")).toLongLong() : 0;
}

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

} // namespace

qint64 companyForText(const QString &text, CompanyText kind)
{
    const QString bare = trimBlanks(text);
    if (bare.isEmpty())
        return 0;
    if (!g().empresas.isOpen())
        OpenCompanies();
    qint64 code = kind == CompanyText::TickerThenShortName ? FindCompanyCode(bare, ByTicker) : 0;
    if (code == 0)
        code = FindCompanyCode(bare, ByShortName);
    if (code == 0)
        code = findPaddedShortName(bare);
    if (code == 0)
        code = NewCompanyCode(text);
    return code >= PortfolioCodeBase ? 0 : code;
}

bool dayWanted(const QDate &day, const FileImportHooks &hooks)
{
    return (hooks.sobre && hooks.sobre()) || !dayHasQuotes(day);
}

void storeDayOrTell(const QDate &day, const FileImportHooks &hooks, const std::function<void()> &store)
{
    if (!hooks.notStored) {
        store();
        return;
    }
    try {
        store();
    } catch (const DatabaseError &e) {
        hooks.notStored(day, e);
    } catch (const std::exception &e) {
        hooks.notStored(day, DatabaseError(0, QString::fromUtf8(e.what())));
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
    // Companies first, outside the transaction: a company once created stays
    // in the shared recordset, so it must not be undone by a rollback.
    QList<qint64> codes;
    codes.reserve(rows.size());
    QHash<QString, qint64> known;
    for (const DayQuoteRow &row : rows) {
        auto it = known.constFind(row.company);
        if (it == known.constEnd())
            it = known.insert(row.company, companyForText(row.company, kind));
        codes << it.value();
    }

    Database &db = gDB();
    Transaction transaction(db);
    int deleted = 0;
    if (hooks.sobre && hooks.sobre())
        deleted = db.exec(kDeleteDay, {day.toString(Qt::ISODate)});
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
    transaction.commit();
    if (added > 0 || deleted > 0)
        StoredDays::add();
    return added;
}
