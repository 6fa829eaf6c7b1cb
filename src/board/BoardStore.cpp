/*
 * Each function passes gDB(), the program's main database, to its TradingDates or BoardQuery
 * counterpart.
 */
#include "board/BoardStore.h"

#include "board/TradingDates.h"
#include "core/Globals.h"

QList<QDate> boardTradingDates() { return loadTradingDates(gDB()); }

void setBoardTradingDate(const QDate &date) { setCurrentTradingDate(gDB(), date); }

void setBoardIntervalDates(const QDate &from, const QDate &to) { setBoardInterval(gDB(), from, to); }

BoardPage readBoardPage(const BoardRequest &request) { return readBoard(gDB(), request); }
