#include "import/WebDayFileImport.h"

#include "core/CompanyIndex.h"
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "import/ImportNotices.h"
#include "import/QuoteDates.h"
#include "import/StoredDays.h"
#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {

// Quote rows of the web download carry no previous close and no change.
const QString kInsert = QStringLiteral(
    "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Volumen, Maximo, minimo, Efect) "
    "VALUES (?, ?, 0, ?, ?, ?, ?, ?)");
const QString kDayPresent = QStringLiteral("SELECT 1 FROM bolsa WHERE Fecha = ? LIMIT 1");

// The company of a ticker, 0 when there is none to write to: a file line
// must not write into the users' portfolio series, and a ticker naming them
// is never offered for creation.
qint64 companyOf(const CompanyIndex &companies, const QString &ticker)
{
    if (ticker.isEmpty() || NamesPortfolioSeries(ticker))
        return 0;
    const qint64 code = companies.byTicker(ticker);
    return code >= PortfolioCodeBase ? 0 : code;
}

// True when some line has a company to give a row to.
bool anyQuoteToStore(const WebDayFile &file)
{
    return std::any_of(file.lines.cbegin(), file.lines.cend(), [](const WebDayLine &line) { return line.company != 0; });
}

bool mayBeCreated(const CompanyIndex &companies, const QString &ticker)
{
    // An empty ticker names nothing; ".D" tickers are never offered.
    return !ticker.isEmpty() && !ticker.endsWith(QLatin1String(".D")) && !NamesPortfolioSeries(ticker) &&
           companies.byTicker(ticker) == 0;
}

} // namespace

bool dayHasQuotes(const QDate &day)
{
    Statement &present = gDB().cached(kDayPresent);
    present.reset();
    present.bind(1, day);
    const bool found = present.step();
    present.reset();
    return found;
}

void resolveCompanies(WebDayFile &file, const CompanyAsker &ask)
{
    if (!g().empresas.isOpen())
        OpenCompanies();
    // The tickers of a file are looked up through an index of the company
    // recordset, read again only after the user was asked.
    auto companies = std::make_unique<CompanyIndex>();
    for (WebDayLine &line : file.lines) {
        if (ask && mayBeCreated(*companies, line.ticker) && ask(line.ticker)) {
            OpenCompanies();
            companies = std::make_unique<CompanyIndex>();
        }
        line.company = companyOf(*companies, line.ticker);
    }
}

bool storeWebDay(const WebDayFile &file, const QDate &day)
{
    if (!anyQuoteToStore(file))
        return false;
    Database &db = gDB();
    Transaction transaction(db);
    // One row of any company is enough for the day to count as present.
    if (dayHasQuotes(day))
        return false;
    const QString dayIso = day.toString(Qt::ISODate);
    Statement &insert = db.cached(kInsert);
    QSet<qint64> stored;
    for (const WebDayLine &line : file.lines) {
        if (line.company == 0 || stored.contains(line.company))
            continue;
        stored.insert(line.company);
        insert.reset();
        insert.bindInt64(1, line.company);
        insert.bindText(2, dayIso);
        insert.bindDouble(3, line.ultimo);
        insert.bindDouble(4, line.volumen);
        insert.bindDouble(5, line.maximo);
        insert.bindDouble(6, line.minimo);
        insert.bindDouble(7, line.ultimo * line.volumen / 1000);
        insert.exec();
    }
    const QDate newest = QuoteDates(db).UltFecha(day);
    transaction.commit();
    StoredDays::add(newest);
    return true;
}

bool Importa_txt_inet(const QString &path, const QDate &day, const CompanyAsker &ask, QString *why)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (dayHasQuotes(day)) {
        QFile::remove(path);
        return false;
    }
    WebDayFile file = readWebDayFile(path, day);
    resolveCompanies(file, ask);
    if (!anyQuoteToStore(file)) {
        // Told with the day, not counted as stored.
        QFile::remove(path);
        if (why)
            *why = ImportNotices::noQuotesToStore();
        return false;
    }
    const bool stored = storeWebDay(file, day);
    QFile::remove(path);
    if (why && stored && file.tooManyLines)
        *why = QStringLiteral("más de ") + ImportNotices::countText(WebDayFileMaxLines) +
               QStringLiteral(" líneas");
    return stored && file.wholeFile;
}
