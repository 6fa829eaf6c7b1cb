// A database failure injected at will: triggers that make the engine refuse
// every insert, update and delete of a table, as a read-only or full file
// would, whoever runs the test (root writes a read-only file all the same).
#pragma once

#include <sqlite3.h>

#include "platform/Database.h"

#include <QStringList>

// The text the refused statements fail with.
inline QString refusedWriteText() { return QStringLiteral("escritura rechazada"); }
// What the error box shows for such a refusal: the engine's constraint
// error, read in Spanish.
inline QString refusedWriteBoxText() { return QLatin1Char(' ') + engineErrorText(SQLITE_CONSTRAINT); }

inline void refuseWrites(Database &db, const QStringList &tables)
{
    for (const QString &table : tables)
        for (const char *op : {"INSERT", "UPDATE", "DELETE"})
            db.exec(QStringLiteral("CREATE TRIGGER \"refuse_%1_%2\" BEFORE %1 ON \"%2\" BEGIN SELECT RAISE(ABORT, '%3'); END")
                        .arg(QString::fromLatin1(op), table, refusedWriteText()));
}

inline void allowWrites(Database &db, const QStringList &tables)
{
    for (const QString &table : tables)
        for (const char *op : {"INSERT", "UPDATE", "DELETE"})
            db.exec(QStringLiteral("DROP TRIGGER \"refuse_%1_%2\"").arg(QString::fromLatin1(op), table));
}

// Every table of the file.
inline QStringList allTables(Database &db)
{
    QStringList out;
    Statement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (st.step())
        out << st.text(0);
    return out;
}
