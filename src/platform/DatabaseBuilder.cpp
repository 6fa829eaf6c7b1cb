/*
 * Turns a schema script and CSV texts into a new encrypted database file. parseCsv splits text
 * into records; loadCsv checks the table and header names against the schema before inserting each
 * later record through one prepared statement; readReferenceTables gathers a folder's CSV files;
 * build creates the file, runs the schema and loads every table inside one transaction, deleting
 * the file on any failure. The Transaction in loadCsv nests inside build's and joins it through a
 * savepoint.
 */
#include "platform/DatabaseBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DatabaseBuilder {

QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the current field had quotes (so it is not blank)
    const QString s = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;

    auto endRecord = [&] {
        record << field;
        // An empty line gives one empty unquoted field and is skipped, but a line holding only ""
        // is kept as a record with one empty field.
        const bool blank = record.size() == 1 && record.first().isEmpty() && !wasQuoted;
        if (!blank)
            records << record;
        record.clear();
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote inside quotes is one literal quote, so "a""b" reads as a"b.
                if (i + 1 < s.size() && s[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            wasQuoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as a single line end.
            if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
            endRecord();
        } else {
            field += c;
        }
    }
    if (quoted)
        throw DatabaseError(0, QStringLiteral("CSV: a quoted field is not closed"));
    // This keeps a last record that has no line end after it, including one ending in "".
    if (!field.isEmpty() || !record.isEmpty() || wasQuoted)
        endRecord();
    return records;
}

static QString quotedName(const QString &name)
{
    // Doubling inner quotes keeps the whole name a single quoted identifier.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

int loadCsv(Database &db, const QString &table, const QString &csv)
{
    const QList<QStringList> records = parseCsv(csv);
    if (records.isEmpty())
        throw DatabaseError(0, QStringLiteral("%1: no header line").arg(table));

    // Names come from our own data files; still, only names the schema knows
    // reach the statement.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                   {table}).isValid())
        throw DatabaseError(0, QStringLiteral("%1: no such table").arg(table));
    QStringList known;
    {
        Statement info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)));
        // Column 1 of table_info is the column name.
        while (info.step())
            known << info.text(1);
    }
    const QStringList header = records.first();
    QStringList columns, marks;
    for (const QString &h : header) {
        // Header names are trimmed and matched without case, but field values are kept exactly as
        // written.
        const QString name = h.trimmed();
        if (!known.contains(name, Qt::CaseInsensitive))
            throw DatabaseError(0, QStringLiteral("%1: no column %2").arg(table, name));
        columns << quotedName(name);
        marks << QStringLiteral("?");
    }

    // Inside build this is a savepoint, so a bad record undoes every row of this table.
    Transaction t(db);
    Statement insert = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quotedName(table), columns.join(QLatin1Char(',')),
                                           marks.join(QLatin1Char(','))));
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList &fields = records[r];
        if (fields.size() != header.size())
            throw DatabaseError(0, QStringLiteral("%1: record %2 has %3 fields, the header %4")
                                       .arg(table).arg(r + 1).arg(fields.size()).arg(header.size()));
        // Each record is bound onto the same statement, so it is reset first.
        insert.reset();
        for (qsizetype c = 0; c < fields.size(); ++c) {
            // A quoted empty field is stored as NULL too, since the parser keeps no mark of
            // quotes.
            if (fields[c].isEmpty())
                insert.bindNull(int(c) + 1);
            else
                insert.bindText(int(c) + 1, fields[c]); // the column's type converts numbers
        }
        insert.exec();
    }
    t.commit();
    // The header is not counted: 4 records add 3 rows.
    return int(records.size() - 1);
}

QList<ReferenceTable> readReferenceTables(const QString &folder)
{
    QList<ReferenceTable> tables;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw DatabaseError(0, QStringLiteral("%1 cannot be read").arg(f.fileName()));
        // Only the last suffix goes, so "a.b.csv" loads into table "a.b".
        tables.append({QFileInfo(name).completeBaseName(), QString::fromUtf8(f.readAll())});
    }
    return tables;
}

void build(const QString &path, const QString &key, const QString &schemaSql, const QList<ReferenceTable> &tables)
{
    auto db = Database::create(path, key); // refuses an existing file
    try {
        Transaction t(*db);
        db->execScript(schemaSql);
        for (const ReferenceTable &rt : tables)
            loadCsv(*db, rt.table, rt.csv);
        t.commit();
    } catch (...) {
        // The connection is closed before its file is removed.
        db.reset();
        QFile::remove(path);
        throw;
    }
}

} // namespace DatabaseBuilder
