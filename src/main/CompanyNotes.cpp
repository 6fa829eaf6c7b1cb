/*
 * Reads and writes one note row per company. When several rows share a code, both the read and the
 * write use the lowest Id.
 */
#include "main/CompanyNotes.h"

#include "text/TextConversions.h"
#include "platform/Database.h"

namespace {

// The result is an invalid `QVariant` when the company has no row.
QVariant noteRow(Database &db, qint64 code)
{
    return db.scalar(QStringLiteral("SELECT Id FROM comentarios WHERE codigo = ? ORDER BY Id LIMIT 1"), {code});
}

} // namespace

QString loadCompanyNote(Database &db, qint64 code)
{
    const QVariant id = noteRow(db, code);
    if (!id.isValid())
        return QString();
    return NullToText(db.scalar(QStringLiteral("SELECT Comentario FROM comentarios WHERE Id = ?"), {id}));
}

bool saveCompanyNote(Database &db, qint64 code, const QString &text)
{
    // This returns before any transaction starts.
    if (code == 0 || text.isEmpty())
        return false;
    // The lookup and the write run inside one transaction and are committed together.
    Transaction tx(db);
    const QVariant id = noteRow(db, code);
    if (id.isValid())
        db.exec(QStringLiteral("UPDATE comentarios SET Comentario = ? WHERE Id = ?"), {text, id});
    else
        db.exec(QStringLiteral("INSERT INTO comentarios (codigo, Comentario) VALUES (?, ?)"), {code, text});
    tx.commit();
    return true;
}
