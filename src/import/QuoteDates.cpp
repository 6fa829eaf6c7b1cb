/*
 * Reads the newest trading date of the bolsa table and makes it the current one, turning a
 * database failure into words for the user instead of letting the exception escape.
 */
#include "import/QuoteDates.h"

#include "core/CurrentState.h"
#include "core/Globals.h"
#include "import/StoredDays.h"
#include "platform/Database.h"
#include "text/SpanishDates.h"

#include <optional>

QuoteDates::QuoteDates() : db_(gDB()) {}

QDate QuoteDates::UltFecha(const QDate &byDefault) const
{
    // The newest of the trading dates, read through the date index.
    const QVariant newest = db_.scalar(QStringLiteral("SELECT max(Fecha) FROM bolsa"));
    // An empty table makes max() return NULL, whose text parses to an invalid date, so `byDefault`
    // is returned.
    const QDate date = QDate::fromString(newest.toString(), Qt::ISODate);
    return date.isValid() ? date : byDefault;
}

QString QuoteDates::makeNewestCurrent(bool waitForLock) const
{
    QDate newest;
    try {
        // The guard exists only when not waiting and is destroyed on leaving the try block, before
        // the catch runs.
        std::optional<NoLockWait> noWait;
        if (!waitForLock)
            noWait.emplace(db_);
        newest = UltFecha(QDate());
        if (newest.isValid())
            CurrentState::setNewestTradingDateCurrent(db_);
        return QString();
    } catch (const DatabaseError &e) {
        // Still invalid only when the read itself failed; the date the imports' stores last left
        // then names the day.
        if (!newest.isValid())
            newest = StoredDays::newest();
        const QString day = newest.isValid() ? QStringLiteral("el día ") + shortDateText(newest)
                                             : QStringLiteral("el día más reciente con cotizaciones");
        return QStringLiteral("No se ha podido poner %1 como día actual: %2\r\n"
                              "El día actual sigue siendo el de antes.")
            .arg(day, e.userText());
    }
}
