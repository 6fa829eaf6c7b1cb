/*
 * Builds the entries of the securities list from database queries. Each list mode and each user
 * category runs a query, and listEntries turns its rows into a text and a company code, dropping
 * portfolio series codes. listModeEntries picks the query for each mode, and categoryEntries
 * merges several category queries without repeats. The arrow helpers move the current mode around
 * a fixed ring.
 */
#include "main/SecurityLists.h"

#include "core/CompanyLookup.h"
#include "text/RegionalNumbers.h"
#include "text/TextConversions.h"
#include "platform/Database.h"

#include <QSet>
#include <algorithm>
#include <array>

QString listModeTitle(ListMode mode)
{
    switch (mode) {
    case ListMode::Todos: return QStringLiteral("Todos");
    case ListMode::Suben: return QStringLiteral("Los que más suben");
    case ListMode::Ibex: return QStringLiteral("Ibex");
    case ListMode::Tolvena: return QStringLiteral("En Tolvena");
    case ListMode::Seguimiento: return QStringLiteral("En Seguimiento");
    }
    // Reached only by a value outside the enum's five names.
    return QString();
}

QString listEntryText(qint64 code, const QString &second)
{
    return CompanyAbbrev11(code) + QStringLiteral("  (") + second + QLatin1Char(')');
}

ListEntries listEntries(Database &db, const QString &sql, const QVariantList &params, bool risersFormat)
{
    ListEntries entries;
    Statement st = db.prepare(sql);
    st.bindAll(params);
    int valor = -1;
    // The Valor column is found by name without regard to case. The loop does not stop at a match,
    // so the last matching column wins, while the second part is always column 1.
    for (int i = 0; i < st.columnCount(); ++i)
        if (equalsNoCase(st.columnName(i), QStringLiteral("Valor")))
            valor = i;
    if (valor < 0)
        throw DatabaseError(0, QStringLiteral("La lista no tiene columna Valor."));
    while (st.step()) {
        // The portfolio series have quote rows like companies; no list shows them.
        if (st.isNull(valor) || st.real(valor) >= PortfolioCodeBase)
            continue;
        const qint64 code = st.int64(valor);
        // A query with a single column gives an empty QVariant for the second part.
        const QVariant second = st.columnCount() > 1 ? st.value(1) : QVariant();
        const QString part = risersFormat ? formatNumber(second.toDouble(), QStringLiteral("##,##")) : NullToText(second);
        entries.push_back({listEntryText(code, part), code});
    }
    return entries;
}

ListEntries listModeEntries(Database &db, ListMode mode, qint64 user)
{
    switch (mode) {
    case ListMode::Todos:
        return listEntries(db,
                           QStringLiteral("SELECT b.Valor AS Valor, c.ABREVIATURA3 FROM bolsa_de_un_dia b "
                                          "JOIN Codigo_Empresas c ON b.Valor = c.Codigo ORDER BY c.ABREVIATURA11"),
                           {}, false);
    case ListMode::Suben:
        return listEntries(db, QStringLiteral("SELECT * FROM \"Los que mas suben\""), {}, true);
    case ListMode::Ibex:
        return listEntries(db,
                           QStringLiteral("SELECT i.VALOR AS Valor, c.ABREVIATURA3 FROM ibex i "
                                          "JOIN Codigo_Empresas c ON i.VALOR = c.Codigo ORDER BY i.rowid"),
                           {}, false);
    case ListMode::Tolvena: {
        ListEntries entries = listEntries(
            db, QStringLiteral("SELECT Valor, Cantidad FROM tolvena WHERE Usuario = ? ORDER BY Valor, Id"), {user}, false);
        // The portfolio entry is appended after listEntries has filtered the rows. Its code,
        // PortfolioCodeBase plus user, would be dropped by that filter, but it stays here as the
        // list's last line.
        entries.push_back({QStringLiteral("TOLVENA"), PortfolioCodeBase + user});
        return entries;
    }
    case ListMode::Seguimiento:
        // The view lists each code once, also when the pair is stored twice.
        return listEntries(db,
                           QStringLiteral("SELECT f.VALOR AS Valor, b.Ultimo FROM Faboritos_actual f "
                                          "JOIN bolsa_de_un_dia b ON b.Valor = f.VALOR ORDER BY f.VALOR"),
                           {}, false);
    }
    // Reached only by a value outside the enum.
    return {};
}

std::optional<ListEntries> categoryEntries(Database &db, qint64 u)
{
    Statement names = db.prepare(QStringLiteral("SELECT Categoria FROM NombreCategorias WHERE usuario = ? ORDER BY rowid"));
    names.bind(1, u);
    bool any = false;
    ListEntries all;
    QSet<qint64> listed;
    while (names.step()) {
        // Any name row counts, even a blank one, so a user whose only names are blank gets an
        // empty list rather than nothing.
        any = true;
        const QString categoria = names.text(0);
        if (categoria.trimmed().isEmpty())
            continue;
        const ListEntries entries =
            listEntries(db, QStringLiteral("SELECT Valor, Cambio FROM categoriastodo WHERE usuario = ? AND categoria = ?"),
                        {u, categoria}, false);
        // The first category that holds a code decides its text: a company in categories A and B
        // shows A's Cambio.
        for (const ListEntry &e : entries)
            if (!listed.contains(e.code)) {
                listed.insert(e.code);
                all.push_back(e);
            }
    }
    if (!any)
        return std::nullopt;
    return all;
}

namespace {

// The ring that the ">" arrow walks forward and the "<" arrow backward.
constexpr std::array<ListMode, 5> kListModeRing = {ListMode::Todos, ListMode::Suben, ListMode::Ibex,
                                                  ListMode::Seguimiento, ListMode::Tolvena};

std::optional<ListMode> stepListMode(std::optional<ListMode> marked, std::size_t step)
{
    if (!marked)
        return std::nullopt;
    const auto at = std::find(kListModeRing.begin(), kListModeRing.end(), *marked);
    const std::size_t i = std::size_t(at - kListModeRing.begin());
    return kListModeRing[(i + step) % kListModeRing.size()];
}

} // namespace

std::optional<ListMode> previousListMode(std::optional<ListMode> marked)
{
    return stepListMode(marked, kListModeRing.size() - 1);
}

std::optional<ListMode> nextListMode(std::optional<ListMode> marked) { return stepListMode(marked, 1); }
