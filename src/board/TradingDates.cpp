/*
 * Reads the Fechas table into a list of dates and writes the current date and interval of the
 * Usuario_actual row. TradingDateCursor steps over such a list, starting at its last entry.
 */
#include "board/TradingDates.h"

#include "platform/Database.h"

QList<QDate> loadTradingDates(Database &db)
{
    QList<QDate> dates;
    Statement st = db.prepare(QStringLiteral("SELECT Fecha FROM Fechas"));
    while (st.step()) {
        // Only the first ten characters are parsed, and texts that do not parse are skipped.
        const QDate d = QDate::fromString(st.text(0).left(10), Qt::ISODate);
        if (d.isValid())
            dates << d;
    }
    return dates;
}

void setCurrentTradingDate(Database &db, const QDate &date)
{
    // The statement has no WHERE clause, so it sets the date on every Usuario_actual row.
    db.exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = ?"), {date});
}

void setBoardInterval(Database &db, const QDate &from, const QDate &to)
{
    // An invalid date is passed as an empty QVariant.
    const auto value = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    db.exec(QStringLiteral("UPDATE Usuario_actual SET fecha_inicial = ?, fecha_final = ?"), {value(from), value(to)});
}

// An empty list gives position -1. current() then returns a null date, and both previous and next
// return false.
TradingDateCursor::TradingDateCursor(QList<QDate> dates)
    : dates_(std::move(dates)), position_(int(dates_.size()) - 1)
{
}

bool TradingDateCursor::previous()
{
    if (position_ <= 0)
        return false;
    --position_;
    return true;
}

bool TradingDateCursor::next()
{
    if (position_ >= int(dates_.size()) - 1)
        return false;
    ++position_;
    return true;
}

QDate TradingDateCursor::current() const { return position_ >= 0 ? dates_.at(position_) : QDate(); }

QString TradingDateCursor::text() const
{
    const QDate d = current();
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}
