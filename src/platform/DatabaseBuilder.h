// Builds the database file that comes with the program: the schema script and
// the reference tables, each given as CSV text (UTF-8, a header line naming
// the columns) and loaded into the table of the same name.
#pragma once

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DatabaseBuilder {

struct ReferenceTable {
    QString table; // the table the rows go into
    QString csv;   // header line of column names, then one line per row
};

// Splits CSV text into records: fields separated by commas, a field in double
// quotes may hold commas, line ends and doubled quotes. A leading byte-order
// mark is dropped; blank lines are skipped. Unbalanced quotes raise DatabaseError.
QList<QStringList> parseCsv(const QString &text);

// Adds the rows of one CSV text to an existing table; an empty field is stored
// as NULL. The table and every header column must exist. Returns the rows added.
int loadCsv(Database &db, const QString &table, const QString &csv);

// Every *.csv file of a folder (a resource folder too), in name order, as the
// table named like the file. Raises DatabaseError when a file cannot be read.
QList<ReferenceTable> readReferenceTables(const QString &folder);

// Writes a new encrypted file at `path`: the schema and every reference table
// in one transaction. An existing file is never touched; on any failure the
// new file is removed and DatabaseError is raised.
void build(const QString &path, const QString &key, const QString &schemaSql,
           const QList<ReferenceTable> &tables);

} // namespace DatabaseBuilder
