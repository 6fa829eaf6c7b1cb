#include "core/CompanyLookup.h"

#include "core/Globals.h"
#include "core/CompanyCodes.h"
#include "text/TextConversions.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"

#include <QUrl>
#include <stdexcept>

namespace {

// Moves the shared recordset to the company with the code; false when the
// table has none. The lists, the board, the holdings and the history look up
// every row they show, so the search goes through the recordset's map of the
// codes rather than a walk of thousands of companies per row.
bool findByCode(qint64 code)
{
    Recordset &rs = Globals::state().empresas;
    return rs.FindFirstNumber(rs.fieldIndex(QStringLiteral("Codigo")), code);
}

QString fieldOfCode(qint64 code, const QString &column)
{
    return findByCode(code) ? NullToText(Globals::state().empresas.field(column)) : QString();
}

} // namespace

void OpenCompanies()
{
    Globals::State &g = Globals::state();
    if (!g.db)
        throw DatabaseError(0, QStringLiteral("La base de datos no está abierta."));
    g.empresas = Recordset::table(*g.db, QStringLiteral("Codigo_Empresas"));
}

bool NamesPortfolioSeries(const QString &text) { return text.left(7).toUpper() == QLatin1String("TOLVENA"); }

qint64 FindCompanyCode(const QString &text, int field)
{
    Globals::State &g = Globals::state();
    if (NamesPortfolioSeries(text))
        return PortfolioCodeBase + g.user;
    QString column;
    switch (field) {
    case ByName: column = QStringLiteral("NOMBRE"); break;
    case ByShortName: column = QStringLiteral("ABREVIATURA11"); break;
    case ByTicker: column = QStringLiteral("ABREVIATURA3"); break;
    default: return 0;
    }
    Recordset &rs = g.empresas;
    const int index = rs.fieldIndex(column);
    const bool found = rs.FindFirst([&](const Recordset &r) {
        const QVariant v = r.field(index);
        return !v.isNull() && equalsNoCase(v.toString(), text);
    });
    if (!found)
        return 0;
    g.invertia = NullToText(rs.field(QStringLiteral("Invertia")));
    g.abrev3 = NullToText(rs.field(QStringLiteral("ABREVIATURA3")));
    return rs.field(QStringLiteral("Codigo")).toLongLong();
}

QString CompanyName(const QVariant &code)
{
    if (!code.isValid() || code.isNull())
        return QString();
    bool ok = false;
    const double value = code.toDouble(&ok);
    if (!ok)
        return QString();
    if (value > PortfolioCodeBase)
        return QStringLiteral("TOLVENA ") + Globals::state().userName;
    if (value != qint64(value))
        return QString();
    return fieldOfCode(qint64(value), QStringLiteral("NOMBRE"));
}

QString CompanyAbbrev11(qint64 code)
{
    if (code > PortfolioCodeBase)
        return QStringLiteral("TOLVENA");
    try {
        return fieldOfCode(code, QStringLiteral("ABREVIATURA11"));
    } catch (...) {
        return QString();
    }
}

QString CompanyAbbrev3(qint64 code) { return fieldOfCode(code, QStringLiteral("ABREVIATURA3")); }

QString CompanyWebSite(qint64 code)
{
    Globals::State &g = Globals::state();
    if (!g.db)
        throw DatabaseError(0, QStringLiteral("La base de datos no está abierta."));
    // The web-site table is keyed by the company's full name; NOMBRE's own
    // collation makes the join ignore letter case.
    const QVariant web = g.db->scalar(QStringLiteral("SELECT w.Web FROM Codigo_Empresas c JOIN www w ON c.NOMBRE = w.Campo2 "
                                                     "WHERE c.Codigo = ? LIMIT 1"),
                                      {code});
    return NullToText(web);
}

QString EnlaceBolsa(qint64 code)
{
    // The ticker is a value inside the address: "&", "#" or a blank in it
    // stay part of the ticker.
    return Settings::text(QStringLiteral("sites/exchange")) + QStringLiteral("/mercado/?s=") +
           QString::fromLatin1(QUrl::toPercentEncoding(CompanyAbbrev3(code)));
}

bool IsFavourite(qint64 code)
{
    Globals::State &g = Globals::state();
    if (g.user == 0)
        return false;
    if (!g.db)
        throw DatabaseError(0, QStringLiteral("La base de datos no está abierta."));
    return g.db->scalar(QStringLiteral("SELECT 1 FROM faboritos WHERE Valor = ? AND Usuario = ? LIMIT 1"), {code, g.user})
        .isValid();
}

qint64 NewCompanyCode(const QString &name)
{
    Globals::State &g = Globals::state();
    if (!g.db)
        throw DatabaseError(0, QStringLiteral("La base de datos no está abierta."));
    if (!g.empresas.isOpen())
        OpenCompanies();
    // One transaction: another copy of the program cannot take the code
    // between the look and the write.
    Transaction transaction(*g.db);
    const std::optional<qint64> next = nextCompanyCode(*g.db);
    if (!next)
        throw std::overflow_error("No quedan códigos de empresa libres por debajo de 34000.");
    const qint64 code = *next;
    Recordset &rs = g.empresas;
    rs.AddNew();
    rs.setField(QStringLiteral("Codigo"), code);
    rs.setField(QStringLiteral("NOMBRE"), name);
    rs.setField(QStringLiteral("ABREVIATURA11"), name);
    rs.Update();
    try {
        transaction.commit();
    } catch (...) {
        // The shared recordset shows the row that was not kept.
        OpenCompanies();
        throw;
    }
    return code;
}
