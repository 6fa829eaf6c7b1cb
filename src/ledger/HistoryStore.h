// The operations history of the logged-in user as the history window lists
// it: the list query with its fixed filters and orders, the texts of one
// listed row, and the deletes and the update of rows, each naming its row
// by key and by the user.
#pragma once

#include "platform/Recordset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

class Database;

// The orders the window offers.
enum class HistoryOrder {
    DateThenCompany, // "Fecha Operación"
    CompanyThenDate, // "Valor"
    Date,            // under a filter
};

// The filters the window offers; the company code reaches SQL as a bound value.
struct HistoryFilter {
    enum class Kind { None, Company, Before2006 };
    Kind kind = Kind::None;
    qint64 company = 0;

    static HistoryFilter none() { return {}; }
    static HistoryFilter ofCompany(qint64 code) { return {Kind::Company, code}; }
    static HistoryFilter before2006() { return {Kind::Before2006, 0}; }
};

// The user's operations with every column of historico and the broker's
// name as `Nombre` (null when no broker has the row's code), filtered and
// ordered; rows that tie keep the order they were stored in.
Recordset openHistory(Database &db, qint64 user, const HistoryFilter &filter, HistoryOrder order);

// The codes of the companies the user has operations on, by code, each once.
std::vector<qint64> historyCompanies(Database &db, qint64 user);

// Every company short name of the company table, as stored ("" for none).
std::vector<QString> companyShortNames(Database &db);

// One operation of the list.
struct OperationRow {
    qint64 id = 0;
    qint64 valor = 0;
    double cantidad = 0;   // negative for a sale
    qint64 operacionNum = 0;
    QString descripcion;   // `Operacion`
    qint64 entidad = 0;
    double precio = 0;
    QDate fecha;
    double total = 0;      // negative for a sale
    QVariant brokerName;   // null when no broker has the code
};

// The operation under the recordset's cursor (a recordset of openHistory).
OperationRow operationAt(const Recordset &rs);

// The texts of one row of the history window, as the report and the tax
// export read them back, and the row's commissions.
struct HistoryLine {
    QString fecha;     // short date
    QString operacion; // "compré", "vendí" or ""
    QString cantidad;  // without sign
    QString valor;     // company short name
    QString precio;    // "#0.00"
    QString importe;   // without sign, "#0.00"
    QString entidad;   // "en " and the broker's name
    // The amount less quantity times price, from the stored figures (the
    // price text is rounded to cents): a buy's commissions, a sale's
    // commissions negated.
    double comisiones = 0;
};

HistoryLine historyLine(const OperationRow &row);

// Deletes the user's operation with that key; false when there was none.
bool deleteOperation(Database &db, qint64 user, qint64 id);
// Deletes the user's operations with those keys in one transaction; returns
// how many went. A failure deletes none and throws DatabaseError.
int deleteOperations(Database &db, qint64 user, const std::vector<qint64> &ids);

// The values the operation editor writes back.
struct OperationEdit {
    QDate fecha;
    qint64 operacionNum = 0;
    double cantidad = 0;
    qint64 valor = 0;
    double precio = 0;
    double total = 0;
    QString descripcion;
    qint64 entidad = 0;
};

// Rewrites the user's operation with that key; false when there was none.
bool updateOperation(Database &db, qint64 user, qint64 id, const OperationEdit &edit);

// The same on the program database for the logged-in user: the history
// windows' door to the data.
Recordset openUserHistory(const HistoryFilter &filter, HistoryOrder order);
std::vector<qint64> userHistoryCompanies();
std::vector<QString> programCompanyShortNames();
bool deleteUserOperation(qint64 id);
int deleteUserOperations(const std::vector<qint64> &ids);
bool updateUserOperation(qint64 id, const OperationEdit &edit);
