/*
 * Each call returns an empty list or 0 while no database is open; otherwise it queries the open
 * database for the logged-in user.
 */
#include "main/ChartStore.h"

#include "charts/QuoteDayDeletion.h"
#include "core/Globals.h"

std::vector<TradeOperation> companyOperations(qint64 code)
{
    if (!g().db)
        return {};
    return tradeOperations(gDB(), g().user, code);
}

std::vector<TradeOperation> portfolioOperations()
{
    if (!g().db)
        return {};
    // A null company code asks for the operations on all companies.
    return tradeOperations(gDB(), g().user, std::nullopt);
}

int deleteQuotesOfDay(const QDate &day) { return g().db ? deleteQuoteDay(gDB(), day) : 0; }
