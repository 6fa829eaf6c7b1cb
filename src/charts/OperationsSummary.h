// The operations summary of the lower operations tab: the description of
// every operation listed, oldest first, an empty line, and one closing line
// from two running sums over the rows: the shares still held and the net
// amount paid for them ("Quedan ..."), or, when nothing is held, the gain
// in euros and in pesetas ("Beneficio : ...").
#pragma once

#include "charts/TradeOperations.h"

#include <QString>
#include <vector>

// The whole text, lines ending in CR LF and the last line without one;
// empty when there is no row.
QString operationsSummaryText(const std::vector<TradeOperation> &rows);
