/*
 * Binds each function of TradingStore.h to the program database returned by gDB(), forwarding to
 * the broker, commission, posting and purchase-book code. Only the two code lists run their own
 * SQL, each through a freshly prepared statement.
 */
#include "ledger/TradingStore.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "platform/Database.h"

std::vector<Broker> brokerList() { return loadBrokers(gDB()); }

std::optional<Broker> addBrokerNamed(const QString &name) { return addBroker(gDB(), name); }

bool deleteBrokerWithScale(qint64 broker) { return deleteBroker(gDB(), broker); }

std::vector<ScaleRow> scaleOf(qint64 broker) { return loadScale(gDB(), broker); }

bool storeScale(qint64 broker, const std::vector<ScaleRow> &rows) { return saveScale(gDB(), broker, rows); }

// Each step asks for the smallest code above the previous one; once none is left the subquery
// yields NULL, which ends the recursion and is filtered out.
std::vector<qint64> quotedCompanyCodes()
{
    // The codes are found by stepping through the quotes index from one code
    // to the next, which reads a few pages per company instead of every quote.
    Statement st = gDB().prepare(QStringLiteral(
        "WITH RECURSIVE codes(code) AS (SELECT min(Valor) FROM bolsa "
        "UNION ALL SELECT (SELECT min(Valor) FROM bolsa WHERE Valor > code) FROM codes WHERE code IS NOT NULL) "
        "SELECT code FROM codes WHERE code IS NOT NULL AND code < ?"));
    // Codes from PortfolioCodeBase up are left out of the list.
    st.bindInt64(1, PortfolioCodeBase);
    std::vector<qint64> codes;
    while (st.step())
        codes.push_back(st.int64(0));
    return codes;
}

std::vector<qint64> holdingCodesOf(qint64 user)
{
    // Ordered by Id, which keeps the order the holdings were stored in.
    Statement st = gDB().prepare(QStringLiteral("SELECT Valor FROM tolvena WHERE Usuario = ? ORDER BY Id"));
    st.bindInt64(1, user);
    std::vector<qint64> codes;
    while (st.step())
        codes.push_back(st.int64(0));
    return codes;
}

Commissions commissionsFor(qint64 broker, double gross) { return computeCommissions(gDB(), broker, gross); }

OpenPurchases openPurchasesOf(qint64 user, qint64 code, const std::optional<PendingSale> &pending, int maxRows)
{
    return openPurchases(gDB(), user, code, pending, maxRows);
}

PostingResult recordBuy(const PostingValues &values) { return postBuy(gDB(), values); }

PostingResult recordSale(const PostingValues &values, const QString &companyText)
{
    return postSale(gDB(), values, companyText);
}
