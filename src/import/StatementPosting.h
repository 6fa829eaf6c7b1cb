// Posting the rows of a confirmed bank listing as buys and sales of one
// company, through the ledger's posting rules: each row is its own
// posting, its holding and history writes together or not at all. Rows are
// walked from the listing's older end to its newer one, so a buy is posted
// before a later sale of the same shares however the bank sorted them.
#pragma once

#include "import/StatementListing.h"

#include <QString>
#include <functional>
#include <vector>

class Database;

enum class StatementEntry {
    None,    // no operation text: passed over silently
    Buy,
    Sale,
    Unknown, // a first word outside the keywords
};

// The kind of a row by the first word of its operation text, upper-cased by
// the locale's rules ("subscripción" is "SUBSCRIPCIÓN").
StatementEntry statementEntry(const QString &operacion);

// Row indexes in posting order. The dates of the first and the last row
// decide: from the earlier end to the later one. When they are equal, or
// either is no date, the listing's own order holds: a statement file from
// its last row up, a screen listing from its first row down.
std::vector<int> walkingOrder(const std::vector<StatementRow> &rows, StatementKind kind);

// The ledger descriptions of an imported buy and sale, from the grid's texts
// as shown and the company box's text.
QString statementBuyDescription(const StatementRow &row, const QString &company);
QString statementSaleDescription(const StatementRow &row, const QString &company);

// A message box the user is to see: text, buttons + icon, title.
struct StatementNotice {
    QString text;
    int style = 0;
    QString title;
};
using StatementNoticeSink = std::function<void(const StatementNotice &)>;

struct StatementPosting {
    qint64 user = 0;
    QString company;   // the company box's short name, looked up for each posting
    qint64 broker = 0; // 0 when none
    StatementKind kind = StatementKind::Statement;
};

// Posts every buy and sale row in walking order and returns how many were
// posted. A row that cannot be posted (an unknown keyword, a company that is
// not in the company table, a date that is no date, no shares, a sale of
// more than is held) is told through `notify` and the walk goes on.
int postStatementRows(Database &db, const std::vector<StatementRow> &rows, const StatementPosting &posting,
                      const StatementNoticeSink &notify);

// The short names the company box offers: every company's ABREVIATURA11.
QStringList statementCompanyNames(Database &db);

// The same on the program database: the statement window's door to the data.
int postStatementRows(const std::vector<StatementRow> &rows, const StatementPosting &posting,
                      const StatementNoticeSink &notify);
QStringList statementCompanyNames();
