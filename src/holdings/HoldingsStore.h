// The holdings windows' one door to the data: the functions they call, on
// the open program database and for the logged-in user.
#pragma once

#include "holdings/HoldingRecords.h"
#include "holdings/HoldingsValuation.h"

#include <memory>

namespace HoldingsStore {

// Empties the working table `tolvena1`.
void emptyWorkingTable();
// rellenar2's data step for the logged-in user.
Valuation valueHoldings();
// The working table in the window's order.
std::vector<ValuedHolding> orderedHoldings(SortKey key, bool descending);
// The logged-in user's holdings, for the editor, with `selected` current.
std::unique_ptr<HoldingRecords> holdingRecords(qint64 selected);
// generar_valor_tolvena's data step for the logged-in user.
int generateSeriesFromQuery();
// The program folder, where the report goes.
QString programFolder();

} // namespace HoldingsStore
