// The valuation of a user's holdings at the current trading date (the close
// of each company that day), with the three totals the holdings window
// shows, and the working table `tolvena1` the window reads back in order.
#pragma once

#include "text/Currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// One valued holding: a row of `tolvena1`.
struct ValuedHolding {
    qint64 valor = 0;            // company code
    double cantidad = 0;         // shares held
    double valorActual = 0;      // close x shares
    double costeTotal = 0;       // cost with commissions
    Currency precioCompra;       // average unit price, commissions excluded
    double diferencial = 0;      // close / price - 1; 0 without a price
    Currency ultimo;             // the day's close; 0 without a quote that day
    double beneficio = 0;        // value - cost
    QDate fecha;                 // date of the latest purchase; invalid when none is stored
    std::optional<double> porcentage; // value over the running total; none while that total is 0
};

struct ValuationTotals {
    double totalCost = 0;
    double totalValue = 0;
    Currency previousValue; // sum of previous close x shares, each product rounded to 4 decimals
};

struct Valuation {
    std::vector<ValuedHolding> rows; // in the holdings table's order
    ValuationTotals totals;
    QDate tradingDate; // fecha_Actual of the current-state row
};

// Values the user's holdings against the quotes of the current trading date
// (the view bolsa_de_un_dia): one read of the holdings and one of the day's
// quotes of the held companies, the first quote row of a company counting.
// Writes nothing.
Valuation valueHoldings(Database &db, qint64 user);

// Empties `tolvena1`.
void clearWorkingTable(Database &db);
// Replaces the rows of `tolvena1` with the valuation's, in one transaction.
void writeWorkingTable(Database &db, const Valuation &valuation);
// rellenar2's data step: value, then replace `tolvena1`.
Valuation rellenar2(Database &db, qint64 user);

// The four orders of the holdings window.
enum class SortKey { Diferencial, ValorActual, Beneficio, Fecha };

// The rows of `tolvena1` by the key, descending or ascending. Rows that tie
// keep the order in which they were written. An empty or unreadable date
// sorts first ascending.
std::vector<ValuedHolding> readWorkingTable(Database &db, SortKey key, bool descending);
