// Posting of a buy or a sale: the user's holding of the company in `tolvena`
// and one row of the operations ledger `historico`, written together or not
// at all. Shared by the buy and sell dialogs and the statement import.
#pragma once

#include <QDate>
#include <QString>

class Database;

struct PostingValues {
    qint64 user = 0;      // the logged-in user
    qint64 code = 0;      // company code
    double quantity = 0;  // shares, positive for both kinds
    double price = 0;     // unit price
    QDate date;
    double total = 0;     // cost of a buy; net proceeds of a sale (positive)
    qint64 broker = 0;    // broker code, 0 when none
    QString description;  // the `Operacion` text of the ledger row
};

struct PostingResult {
    enum class Status { Posted, Refused, Failed };
    Status status = Status::Posted;
    QString message; // what the user is told when nothing was posted

    bool posted() const { return status == Status::Posted; }
};

// Adds the shares to the holding (weighted average price, summed cost, the
// buy's date) or creates it, and appends a buy row (operation 2).
PostingResult postBuy(Database &db, const PostingValues &values);
// Lowers the holding (cost kept in proportion) or deletes it when nothing
// remains, and appends a sale row (operation 4, quantity and total negated).
// `companyText` names the company in the oversell message.
PostingResult postSale(Database &db, const PostingValues &values, const QString &companyText);

// The ledger descriptions of the buy and sell dialogs, built from the texts
// of their boxes as shown.
QString buyDescription(const QString &dateText, const QString &quantityText, const QString &companyText,
                       const QString &totalText);
QString saleDescription(const QString &dateText, const QString &quantityText, const QString &companyText,
                        const QString &totalText);

// Tells the user why nothing was posted: critical icon, OK, "Atención".
// Does nothing for a posted result.
void reportPostingResult(const PostingResult &result);
