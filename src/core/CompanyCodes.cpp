/*
 * nextCompanyCode asks the company table for its largest code and, once that reaches the portfolio
 * range, for the lowest gap below it. addCompany takes that code and inserts the row inside one
 * transaction, so the look and the write go together.
 */
#include "core/CompanyCodes.h"

#include "core/Globals.h"
#include "platform/Database.h"

#include <algorithm>

namespace {
constexpr qint64 kFirstPortfolioCode = 34000;
}

QString codigoinvertia(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('='));
    // "a=b=c" gives "b=c".
    return at < 0 ? QString() : text.mid(at + 1);
}

std::optional<qint64> nextCompanyCode(Database &db)
{
    const QVariant largest = db.scalar(QStringLiteral("SELECT Max(Codigo) AS MCodigo FROM Codigo_Empresas"));
    // Max() over an empty table is Null, which gives 1. The max with 1 also lifts a largest code
    // of 0 or below to 1.
    const qint64 next = largest.isNull() ? 1 : std::max<qint64>(largest.toLongLong() + 1, 1);
    if (next < kFirstPortfolioCode)
        return next;
    // Gives 1 when code 1 is unused. Otherwise it gives the lowest unused code c + 1 below 34000
    // whose predecessor c exists. When there is no such gap, MIN yields Null.
    const QVariant free = db.scalar(QStringLiteral(
        "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM Codigo_Empresas WHERE Codigo = 1) THEN 1 ELSE "
        "(SELECT MIN(c.Codigo) + 1 FROM Codigo_Empresas c WHERE c.Codigo >= 1 AND c.Codigo + 1 < ? "
        "AND NOT EXISTS (SELECT 1 FROM Codigo_Empresas d WHERE d.Codigo = c.Codigo + 1)) END"),
        {kFirstPortfolioCode});
    if (!free.isValid() || free.isNull())
        return std::nullopt;
    return free.toLongLong();
}

std::optional<qint64> addCompany(Database &db, const NewCompany &company)
{
    Transaction transaction(db);
    const std::optional<qint64> code = nextCompanyCode(db);
    if (!code)
        return std::nullopt;
    const QString invertia = codigoinvertia(company.invertiaLink);
    db.exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA3, ABREVIATURA11, Invertia) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {*code, company.nombre, company.abreviatura3, company.abreviatura11,
             invertia.isEmpty() ? QVariant() : QVariant(invertia)});
    transaction.commit();
    return code;
}

std::optional<qint64> addCompany(const NewCompany &company) { return addCompany(gDB(), company); }
