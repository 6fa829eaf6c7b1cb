// The tax-return export: the buys and sells the history window lists are
// copied into the database of an outside tax-return program, under a new
// holder. That database belongs to the outside program: it is opened, never
// created, with its own password; its path and password are settings.
#pragma once

#include "ledger/HistoryStore.h"

#include <QString>
#include <memory>
#include <vector>

class Database;

// Settings: the export database's path (relative paths are taken from the
// program folder) and its password.
inline constexpr const char *ExportDatabasePathKey = "export/database";
inline constexpr const char *ExportDatabasePasswordKey = "export/password";

// The export database's full path for the program folder.
QString exportDatabasePath(const QString &programFolder);

// One row of the table `operaciones`, as read from a row of the window.
struct TaxOperation {
    QString descripcion; // first 10 characters of the short name, "DESCO" for none
    QDate fecha;
    QString operacion;   // "AD" buy, "TR" sale
    double ntitulos1 = 0;
    double importee = 0; // the amount in cents
};

// The operations of the rows: buys and sells only, in the rows' order.
std::vector<TaxOperation> taxOperations(const std::vector<HistoryLine> &rows);

// Adds the holder "<name> [TPE]" and the operations under its key, in one
// transaction. Returns the holder's key; a failure writes nothing and throws
// DatabaseError.
qint64 writeTaxExport(Database &exportDb, const QString &holderName, const std::vector<TaxOperation> &operations);

// The whole procedure as the window runs it: opens the export database,
// asks for the holder's name (cancelling ends the export), writes the holder
// and its operations, and tells the user how it went. Returns true when the
// export was written. A failure it throws is reported as its own place,
// ErrorPlace::TaxExport, whatever guarded place runs it.
bool ExportarRenta(const QString &programFolder, const std::vector<HistoryLine> &rows);
