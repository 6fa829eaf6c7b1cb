/*
 * Binds the holdings functions to the open program database gDB() and the logged-in user g().user,
 * so the windows call them without passing either.
 */
#include "holdings/HoldingsStore.h"

#include "core/Globals.h"
#include "holdings/PortfolioSeries.h"

#include <QCoreApplication>

namespace HoldingsStore {

void emptyWorkingTable() { clearWorkingTable(gDB()); }

Valuation valueHoldings() { return rellenar2(gDB(), g().user); }

std::vector<ValuedHolding> orderedHoldings(SortKey key, bool descending)
{
    return readWorkingTable(gDB(), key, descending);
}

std::unique_ptr<HoldingRecords> holdingRecords(qint64 selected)
{
    return std::make_unique<HoldingRecords>(gDB(), g().user, selected);
}

int generateSeriesFromQuery()
{
    // Between dates the callback lets paint and timer events through while holding back user input
    // until the generation ends.
    return generatePortfolioSeriesFromQuery(gDB(), g().user, [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

QString programFolder() { return g().programFolder; }

} // namespace HoldingsStore
