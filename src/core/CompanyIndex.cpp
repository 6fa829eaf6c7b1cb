#include "core/CompanyIndex.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "text/TextConversions.h"

namespace {

// The first company of a key stays.
void keepFirst(QHash<QString, qint64> &codes, const QString &key, qint64 code)
{
    if (!codes.contains(key))
        codes.insert(key, code);
}

} // namespace

CompanyIndex::CompanyIndex()
{
    Recordset &rs = g().empresas;
    const int code = rs.fieldIndex(QStringLiteral("Codigo"));
    const int ticker = rs.fieldIndex(QStringLiteral("ABREVIATURA3"));
    const int shortName = rs.fieldIndex(QStringLiteral("ABREVIATURA11"));
    // A search that matches nothing visits every live row in order and leaves
    // the recordset's position as it was.
    rs.FindFirst([&](const Recordset &r) {
        add(r.field(code).toLongLong(), r.field(ticker), r.field(shortName));
        return false;
    });
}

void CompanyIndex::add(qint64 code, const QVariant &ticker, const QVariant &shortName)
{
    if (!ticker.isNull())
        keepFirst(tickers_, foldCase(ticker.toString()), code);
    if (!shortName.isNull()) {
        keepFirst(shortNames_, foldCase(shortName.toString()), code);
        keepFirst(trimmedShortNames_, foldCase(trimBlanks(shortName.toString())), code);
    }
}

QString CompanyIndex::foldCase(const QString &text) { return ::foldCase(text); }
