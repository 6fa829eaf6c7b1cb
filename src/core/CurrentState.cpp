#include "core/CurrentState.h"

#include "core/Globals.h"
#include "platform/Database.h"

namespace CurrentState {

namespace {

[[noreturn]] void noActiveRecord() { throw DatabaseError(0, QStringLiteral("No hay ningún registro activo.")); }

} // namespace

bool hasTradingDates() { return gDB().scalar(QStringLiteral("SELECT 1 FROM Fechas LIMIT 1")).isValid(); }

QVariant setNewestTradingDateCurrent() { return setNewestTradingDateCurrent(gDB()); }

QVariant setNewestTradingDateCurrent(Database &db)
{
    // One transaction: no day comes or goes between the look and the write.
    Transaction transaction(db);
    // The newest date straight from the date index: through the view of
    // distinct dates it would walk every quote row.
    const QVariant newest = db.scalar(QStringLiteral("SELECT MAX(Fecha) FROM bolsa"));
    if (!newest.isValid())
        noActiveRecord();
    if (db.exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = ?"), {newest}) == 0)
        noActiveRecord();
    transaction.commit();
    return newest;
}

bool currentDateIsNewest()
{
    // Dates are ISO text, so they compare as text; a missing one compares
    // as nothing and counts as not behind.
    return !gDB()
                .scalar(QStringLiteral("SELECT 1 FROM Usuario_actual WHERE fecha_Actual < (SELECT MAX(Fecha) FROM bolsa)"))
                .isValid();
}

void setCurrentUser(qint64 user)
{
    if (gDB().exec(QStringLiteral("UPDATE Usuario_actual SET usuario_actual = ?"), {user}) == 0)
        noActiveRecord();
}

std::vector<qint64> companiesQuotedOnCurrentDate()
{
    Statement st = gDB().prepare(QStringLiteral(
        "SELECT bolsa_de_un_dia.VALOR FROM bolsa_de_un_dia INNER JOIN Codigo_Empresas "
        "ON bolsa_de_un_dia.VALOR = Codigo_Empresas.Codigo ORDER BY Codigo_Empresas.Nombre"));
    std::vector<qint64> codes;
    while (st.step())
        codes.push_back(st.isNull(0) ? 0 : st.int64(0));
    return codes;
}

} // namespace CurrentState
