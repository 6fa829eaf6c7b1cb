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
    transaction.commit();
    return deleted;
}
