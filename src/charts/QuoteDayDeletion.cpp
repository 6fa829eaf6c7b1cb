#include "charts/QuoteDayDeletion.h"

#include "platform/Database.h"
#include "text/SpanishDates.h"

QString deleteDayQuestion(const QDate &day)
{
    return QStringLiteral("¿ Deseas borrar cotizaciones del día ") + shortDateText(day) + QStringLiteral(" ?");
}

int deleteQuoteDay(Database &db, const QDate &day)
{
    if (!day.isValid())
        return 0;
    Transaction transaction(db);
    const int deleted = db.exec(QStringLiteral("DELETE FROM bolsa WHERE Fecha = ?"), {day});
    // The current trading date never stays on a day that is gone: it moves
    // to the newest day left, if any day is left.
    db.exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = (SELECT MAX(Fecha) FROM bolsa) "
                           "WHERE fecha_Actual = ? AND EXISTS (SELECT 1 FROM bolsa)"),
            {day});
    transaction.commit();
    return deleted;
}
