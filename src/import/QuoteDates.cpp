#include "import/QuoteDates.h"

#include "core/CurrentState.h"
#include "core/Globals.h"
#include "platform/Database.h"

#include <optional>

QuoteDates::QuoteDates() : db_(gDB()) {}

QDate QuoteDates::UltFecha(const QDate &byDefault) const
{
    // The newest of the trading dates, read through the date index.
    const QVariant newest = db_.scalar(QStringLiteral("SELECT max(Fecha) FROM bolsa"));
    const QDate date = QDate::fromString(newest.toString(), Qt::ISODate);
    return date.isValid() ? date : byDefault;
}

QDate QuoteDates::makeNewestCurrent(bool waitForLock, QDate &newest) const
{
    std::optional<NoLockWait> noWait;
    if (!waitForLock)
        noWait.emplace(db_);
    newest = UltFecha(QDate());
    if (newest.isValid())
        CurrentState::setNewestTradingDateCurrent();
    return newest;
}
