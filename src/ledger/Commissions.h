// The commissions a broker's scale charges on the gross amount of an
// operation, concept by concept, as the buy and sell dialogs show them in
// their grid of four concept rows.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

struct CommissionConcept {
    QString name;                  // concept name, or the name of an included broker
    std::optional<double> rate;    // percent of the gross; empty when the field is
    std::optional<double> minimum; // empty when the field is
    double amount = 0;             // rounded to cents as the grid shows it
    double runningTotal = 0;       // sum of the amounts so far
};

struct Commissions {
    std::vector<CommissionConcept> concepts; // at most kCommissionRows
    double total = 0;                        // sum of the shown amounts
};

// The grid has one header row and this many concept rows.
constexpr int kCommissionRows = 4;

// The concepts of `broker` (and of the one broker its scale names) whose
// band holds `gross`, in storage order; rows with a zero rate and a zero
// minimum take no place. Broker 0 gives nothing.
Commissions computeCommissions(Database &db, qint64 broker, double gross);

// The captions of one grid row: concept, percent, minimum, amount, running
// total. The two dialogs write the percent, the minimum and the running
// total differently.
enum class CommissionStyle { Buy, Sell };
std::array<QString, 5> commissionRowTexts(const CommissionConcept &row, CommissionStyle style);
