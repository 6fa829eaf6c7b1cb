// The trading dates the board steps through, and the writes of the board to
// the current-state row: the current trading date, which the whole program
// follows, and the bounds of the interval mode.
#pragma once

#include <QDate>
#include <QList>

class Database;

// Every stored trading date, oldest first.
QList<QDate> loadTradingDates(Database &db);
// Sets the current trading date of the current-state row.
void setCurrentTradingDate(Database &db, const QDate &date);
// Sets the interval of the current-state row; a null date leaves that bound empty.
void setBoardInterval(Database &db, const QDate &from, const QDate &to);

// A position among the trading dates, moved one date at a time.
class TradingDateCursor {
public:
    TradingDateCursor() = default;
    // Positioned on the newest date.
    explicit TradingDateCursor(QList<QDate> dates);

    // One date back (forward). At the first (last) date it stays there and
    // returns false, for the caller's beep.
    bool previous();
    bool next();

    // The date shown; null when there are no dates.
    QDate current() const;
    // "dd-mm-yyyy" of the current date, "" when there is none.
    QString text() const;
    bool isEmpty() const { return dates_.isEmpty(); }

private:
    QList<QDate> dates_;
    int position_ = -1;
};
