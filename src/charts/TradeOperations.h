// The logged-in user's buys and sales as the chart marks and sums them: the
// rows of the operations ledger for one company, or for every company of the
// user, oldest first and, within a day, in the order they were recorded.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// Operation codes of the ledger.
inline constexpr int BuyOperation = 2;
inline constexpr int SaleOperation = 4;

struct TradeOperation {
    qint64 id = 0;
    qint64 valor = 0;
    double cantidad = 0;       // negative for a sale
    int operacionNum = 0;      // BuyOperation, SaleOperation, or a code that is neither
    QDate fecha;               // null when the row has none
    double precio = 0;         // unit price
    double total = 0;          // cost of a buy; negative net proceeds of a sale
    QString descripcion;       // the description written with the operation
};

// The user's operations on one company, or on every company when `code` is
// empty. Empty quantities, prices and amounts read as 0.
std::vector<TradeOperation> tradeOperations(Database &db, qint64 user, std::optional<qint64> code);
