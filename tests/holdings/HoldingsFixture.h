// A logged-in user with a few companies, and helpers that add quotes,
// holdings and operations: what the holdings tests start from.
#pragma once

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

#include <QDate>

// Every test built on this fixture starts as user 3, set both in the globals and in
// Usuario_actual, with four companies whose codes equal kTef, kSan, kBbva and kRep. OpenCompanies
// is called only after those rows and the current user are written.
struct HoldingsFixture : ProgramFixture {
    static constexpr qint64 kUser = 3;
    static constexpr qint64 kTef = 10, kSan = 20, kBbva = 30, kRep = 40;

    HoldingsFixture()
    {
        g().user = kUser;
        g().userName = QStringLiteral("Ana");
        db().exec("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                  "(10, 'Telefónica S.A.', 'TELEFÓNICA', 'TEF'), (20, 'Banco Santander', 'SANTANDER', 'SAN'), "
                  "(30, 'BBVA', 'BBVA', 'BBVA'), (40, 'Repsol', 'REPSOL', 'REP')");
        db().exec("UPDATE Usuario_actual SET usuario_actual = ?", {kUser});
        OpenCompanies();
    }

    Database &db() { return gDB(); }

    void setTradingDate(const QDate &d) { db().exec("UPDATE Usuario_actual SET fecha_Actual = ?", {d}); }
    // The parameters come in the order ultimo, anterior, volumen, maximo, minimo, but the list
    // below binds them in column order, so quote(kTef, d, 12) stores Ultimo 12 and zero in every
    // other figure.
    void quote(qint64 code, const QDate &d, double ultimo, double anterior = 0, double volumen = 0,
               double maximo = 0, double minimo = 0)
    {
        db().exec("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Volumen, Maximo, minimo) VALUES (?,?,?,?,?,?,?)",
                  {code, d, anterior, ultimo, volumen, maximo, minimo});
    }
    // The date is a QVariant so that an empty QVariant() stores a row with no purchase date.
    void holding(qint64 code, double cantidad, double precio, double total, const QVariant &fecha,
                 qint64 user = kUser)
    {
        db().exec("INSERT INTO tolvena (Usuario, Valor, Cantidad, Precio_Compra, Total_Compra, Fecha_Compra) "
                  "VALUES (?,?,?,?,?,?)",
                  {user, code, cantidad, precio, total, fecha});
    }
    void operation(qint64 code, double cantidad, double total, const QDate &d, qint64 user = kUser)
    {
        db().exec("INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum, Fecha_operacion, Total_operacion) "
                  "VALUES (?,?,?,?,?,?)",
                  {user, code, cantidad, cantidad < 0 ? 4 : 2, d, total});
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
};
