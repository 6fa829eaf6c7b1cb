// The main window's door to the data that the chart marks, sums and deletes
// beyond its drawing: the logged-in user's operations and the deletion of a
// trading day's quotes. Each function runs on the open program database.
#pragma once

#include "charts/TradeOperations.h"

#include <QDate>
#include <vector>

// The logged-in user's operations on a company, oldest first; none while no
// database is open.
std::vector<TradeOperation> companyOperations(qint64 code);
// The logged-in user's operations on every company, oldest first.
std::vector<TradeOperation> portfolioOperations();
// Deletes every quote row of the day; returns how many went.
int deleteQuotesOfDay(const QDate &day);
