/*
 * purgeCompanies calls findDuplicate and then mergeCompany repeatedly until a pass finds nothing.
 * findDuplicate reads the whole company table, then, for each purgeable ticker, queries the other
 * companies with the same ticker. mergeCompany relabels or combines the rows of the quotes,
 * holdings, notes, watch-list, history, news, index and category tables, then deletes the
 * duplicate company, all inside one transaction. Holdings and notes are combined row by row in
 * helpers; every other table is handled with set-based statements.
 */
#include "core/CompanyPurge.h"
#include "core/Globals.h"

#include "text/RegionalNumbers.h"
#include "platform/Database.h"

#include <optional>
#include <vector>

bool isPurgeableTicker(const QString &ticker)
{
    // The trim applies only to the blank test; the suffixes are matched exactly, so "ABC.D" is
    // excluded while "ABC.d" takes part.
    return !ticker.trimmed().isEmpty() && !ticker.endsWith(QLatin1String(".D")) &&
           !ticker.endsWith(QLatin1String("XX"));
}

namespace {

struct Holding {
    qint64 id;
    double cantidad, precio, total;
    QVariant fecha;
};

// The first row by Id that matches the SQL condition `where`; the params fill its placeholders in
// order.
std::optional<Holding> holdingRow(Database &db, const QString &where, const QVariantList &params)
{
    Statement st = db.prepare(QStringLiteral("SELECT Id, Cantidad, Precio_Compra, Total_Compra, Fecha_Compra "
                                             "FROM tolvena WHERE ") +
                              where + QStringLiteral(" ORDER BY Id LIMIT 1"));
    st.bindAll(params);
    if (!st.step())
        return std::nullopt;
    return Holding{st.int64(0), st.real(1), st.real(2), st.real(3), st.value(4)};
}

// Each holding of the duplicate joins the same user's holding of the kept
// code when there is one, else it is simply moved.
void mergeHoldings(Database &db, qint64 kept, qint64 duplicate)
{
    // Every round either moves or deletes the duplicate's lowest-Id holding, so the query is
    // repeated and the loop ends once no holding of the duplicate remains.
    for (;;) {
        Statement next = db.prepare(QStringLiteral("SELECT Usuario FROM tolvena WHERE Valor = ? ORDER BY Id LIMIT 1"));
        next.bind(1, duplicate);
        if (!next.step())
            return;
        const qint64 user = next.int64(0);
        // This is the row that `next` found, since both queries order by Id, so `from` is present.
        const std::optional<Holding> from = holdingRow(db, QStringLiteral("Usuario = ? AND Valor = ?"), {user, duplicate});
        const std::optional<Holding> into = holdingRow(db, QStringLiteral("Usuario = ? AND Valor = ?"), {user, kept});
        if (!into) {
            db.exec(QStringLiteral("UPDATE tolvena SET Valor = ? WHERE Id = ?"), {kept, from->id});
            continue;
        }
        const double shares = into->cantidad + from->cantidad;
        // Into holds 100 shares at 10 and from holds 50 at 16, giving 150 shares at (1000 + 800) /
        // 150 = 12. A zero share total keeps into's price.
        const double price = shares != 0 ? (into->cantidad * into->precio + from->cantidad * from->precio) / shares
                                         : into->precio;
        QVariant date = into->fecha;
        // The purchase dates are compared as text, and the later one is kept; a Null date on the
        // kept row takes the duplicate's date.
        if (date.isNull() || (!from->fecha.isNull() && from->fecha.toString() > date.toString()))
            date = from->fecha;
        db.exec(QStringLiteral("UPDATE tolvena SET Cantidad = ?, Precio_Compra = ?, Total_Compra = ?, "
                               "Fecha_Compra = ? WHERE Id = ?"),
                {shares, price, into->total + from->total, date, into->id});
        db.exec(QStringLiteral("DELETE FROM tolvena WHERE Id = ?"), {from->id});
    }
}

// One note per company: the duplicate's note is added under the kept one's.
void mergeNotes(Database &db, qint64 kept, qint64 duplicate)
{
    Statement keptNote = db.prepare(QStringLiteral("SELECT Id, Comentario FROM comentarios WHERE codigo = ? ORDER BY Id LIMIT 1"));
    keptNote.bind(1, kept);
    // When the kept code has no note, the duplicate's notes are simply relabeled.
    if (!keptNote.step()) {
        db.exec(QStringLiteral("UPDATE comentarios SET codigo = ? WHERE codigo = ?"), {kept, duplicate});
        return;
    }
    const qint64 keptId = keptNote.int64(0);
    QString text = keptNote.text(1);
    Statement others = db.prepare(QStringLiteral("SELECT Comentario FROM comentarios WHERE codigo = ? ORDER BY Id"));
    others.bind(1, duplicate);
    // Each duplicate note is appended after a CR LF unless it is empty or equals the whole text
    // built so far.
    while (others.step()) {
        const QString more = others.text(0);
        if (more.isEmpty() || more == text)
            continue;
        text = text.isEmpty() ? more : text + QStringLiteral("\r\n") + more;
    }
    db.exec(QStringLiteral("UPDATE comentarios SET Comentario = ? WHERE Id = ?"), {text, keptId});
    // Only the kept code's first note receives the joined text; any later notes it already had
    // stay as they were.
    db.exec(QStringLiteral("DELETE FROM comentarios WHERE codigo = ?"), {duplicate});
}

struct Candidate {
    qint64 code;
    QString name;
};

// The first duplicate found in a pass over the company table, with the
// company it merges into.
std::optional<std::pair<Candidate, qint64>> findDuplicate(Database &db, const std::function<void()> &betweenCompanies)
{
    // The table is read completely first, so that statement has finished before the per-company
    // queries and the callback run.
    std::vector<std::pair<Candidate, QString>> companies;
    {
        Statement all = db.prepare(QStringLiteral("SELECT Codigo, NOMBRE, ABREVIATURA3 FROM Codigo_Empresas ORDER BY Codigo"));
        while (all.step())
            companies.push_back({Candidate{all.int64(0), all.text(1)}, all.text(2)});
    }
    for (const auto &[company, ticker] : companies) {
        if (!isPurgeableTicker(ticker))
            continue;
        // The ticker goes in as a value; the column compares without regard to case.
        Statement same = db.prepare(QStringLiteral(
            "SELECT Codigo, ABREVIATURA3 FROM Codigo_Empresas WHERE ABREVIATURA3 = ? AND Codigo <> ? ORDER BY Codigo"));
        same.bind(1, ticker);
        same.bind(2, company.code);
        // The current company, visited in code order, is the kept one, and the matching company
        // with the lowest other code is the duplicate.
        while (same.step()) {
            // A ticker kept out of the purge stays out also as somebody's duplicate.
            if (isPurgeableTicker(same.text(1)))
                return std::make_pair(company, same.int64(0));
        }
        // The callback runs only for companies that produced no match, because a match returns
        // first.
        if (betweenCompanies)
            betweenCompanies();
    }
    return std::nullopt;
}

} // namespace

void mergeCompany(Database &db, qint64 kept, qint64 duplicate)
{
    Transaction transaction(db);
    // Kept binds to ?1 and duplicate to ?2 in every statement below.
    const QVariantList codes{kept, duplicate};

    // Quotes: where both codes have a row for a day, the kept code's stays.
    db.exec(QStringLiteral("DELETE FROM bolsa WHERE Valor = ?2 AND Fecha IN (SELECT Fecha FROM bolsa WHERE Valor = ?1)"),
            codes);
    // Clashing days are deleted before relabeling, so no day ends up with two quote rows for the
    // kept code.
    db.exec(QStringLiteral("UPDATE bolsa SET Valor = ?1 WHERE Valor = ?2"), codes);

    // Holdings and notes need values combined, not just a code changed, so they go row by row.
    mergeHoldings(db, kept, duplicate);
    mergeNotes(db, kept, duplicate);

    // The duplicate's watch-list rows are dropped for users who already watch the kept company.
    db.exec(QStringLiteral("DELETE FROM faboritos WHERE Valor = ?2 AND Usuario IN "
                           "(SELECT Usuario FROM faboritos WHERE Valor = ?1)"),
            codes);
    db.exec(QStringLiteral("UPDATE faboritos SET Valor = ?1 WHERE Valor = ?2"), codes);

    // History and news rows are only relabeled; no pairing check is made for them.
    db.exec(QStringLiteral("UPDATE historico SET Valor = ?1 WHERE Valor = ?2"), codes);
    db.exec(QStringLiteral("UPDATE noticias SET VALOR = ?1 WHERE VALOR = ?2"), codes);

    // Here every index row of the duplicate is dropped as soon as the kept code has any index row
    // at all.
    db.exec(QStringLiteral("DELETE FROM ibex WHERE VALOR = ?2 AND EXISTS (SELECT 1 FROM ibex WHERE VALOR = ?1)"), codes);
    db.exec(QStringLiteral("UPDATE ibex SET VALOR = ?1 WHERE VALOR = ?2"), codes);

    // A category row is dropped only when the kept code already has the same user and category.
    db.exec(QStringLiteral("DELETE FROM categoriasvalores WHERE Valor = ?2 AND EXISTS (SELECT 1 FROM categoriasvalores k "
                           "WHERE k.Valor = ?1 AND k.usuario = categoriasvalores.usuario "
                           "AND k.categoria = categoriasvalores.categoria)"),
            codes);
    db.exec(QStringLiteral("UPDATE categoriasvalores SET Valor = ?1 WHERE Valor = ?2"), codes);

    // The company row goes last, after every row that names it has been moved.
    db.exec(QStringLiteral("DELETE FROM Codigo_Empresas WHERE Codigo = ?"), {duplicate});
    transaction.commit();
}

void purgeCompanies(Database &db, const std::function<void(const QString &)> &progress,
                    const std::function<void()> &betweenCompanies)
{
    // This fixed correction runs before the passes, outside any merge transaction.
    db.exec(QStringLiteral("UPDATE Codigo_Empresas SET ABREVIATURA3 = 'CRI' WHERE ABREVIATURA3 = 'SGOB'"));
    // Each merge changes the table, so the search starts again from the lowest code, and the loop
    // stops after a full pass with no match.
    while (const auto found = findDuplicate(db, betweenCompanies)) {
        const auto &[kept, duplicate] = *found;
        mergeCompany(db, kept.code, duplicate);
        // The line gives the kept code and name; the duplicate's code is not shown.
        progress(plainNumberText(kept.code) + QLatin1Char(' ') + kept.name + QStringLiteral(" OK OK OK OK"));
    }
    progress(QStringLiteral("ok ok ok"));
}

void purgeCompanies(const std::function<void(const QString &)> &progress, const std::function<void()> &betweenCompanies)
{
    purgeCompanies(gDB(), progress, betweenCompanies);
}
