// The board window's door to the program database: the board's reads and
// writes on the open main database, so that the window names no connection.
#pragma once

#include "board/BoardQuery.h"

#include <QDate>
#include <QList>

QList<QDate> boardTradingDates();
void setBoardTradingDate(const QDate &date);
void setBoardIntervalDates(const QDate &from, const QDate &to);
BoardPage readBoardPage(const BoardRequest &request);
