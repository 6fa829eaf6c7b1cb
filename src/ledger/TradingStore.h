// What the buy and sell dialogs and the brokers editor read and write, each
// a named function on the open program database. The windows hold no SQL of
// their own and call these under the slot guard: a statement the database
// refuses throws DatabaseError, except where a function below says it
// answers false instead.
#pragma once

#include "ledger/BrokerScales.h"
#include "ledger/Commissions.h"
#include "ledger/Postings.h"
#include "ledger/PurchaseBook.h"

#include <optional>
#include <vector>

// Every broker, by name as a Spanish reader orders names.
std::vector<Broker> brokerList();
// Adds a broker; none when the name is blank or taken (letter case ignored).
std::optional<Broker> addBrokerNamed(const QString &name);
// Deletes the broker with its scale, together; false when nothing was deleted.
bool deleteBrokerWithScale(qint64 broker);
// The broker's scale rows in the order they were stored.
std::vector<ScaleRow> scaleOf(qint64 broker);
// Replaces the broker's scale whole; false when nothing was changed.
bool storeScale(qint64 broker, const std::vector<ScaleRow> &rows);

// The codes of the companies that have quotes, ascending; the portfolio
// series (codes from PortfolioCodeBase up) are no companies.
std::vector<qint64> quotedCompanyCodes();
// The company codes of the user's holdings, in the order they were stored.
std::vector<qint64> holdingCodesOf(qint64 user);

// The commissions the broker's scale charges on `gross`.
Commissions commissionsFor(qint64 broker, double gross);
// The user's open purchases of the company, with a pending sale matched.
OpenPurchases openPurchasesOf(qint64 user, qint64 code, const std::optional<PendingSale> &pending, int maxRows);

// Posts a buy or a sale (see Postings.h); a refusal or a failure comes back
// in the result and nothing is written then.
PostingResult recordBuy(const PostingValues &values);
PostingResult recordSale(const PostingValues &values, const QString &companyText);
