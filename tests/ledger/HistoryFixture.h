// A logged-in user with a few companies, two brokers and a way to add
// operations to the history: what the history window, its editor, its
// report and its export need.
#pragma once

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "ledger/HistoryStore.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

#include <QDate>

struct HistoryFixture : ProgramFixture {
    static constexpr qint64 kUser = 4, kOther = 5;
    static constexpr qint64 kTef = 10, kSan = 20, kBbva = 30, kLong = 40;
    qint64 banco = 0, agencia = 0;

    HistoryFixture()
    {
        g().user = kUser;
        g().userName = QStringLiteral("Ana");
        db().exec("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                  "(10, 'Telefónica S.A.', 'TELEFÓNICA', 'TEF'), (20, 'Banco Santander', 'SANTANDER', 'SAN'), "
                  "(30, 'BBVA', 'BBVA', 'BBVA'), (40, 'Construcciones y Aux.', 'CONSTRUCCAF', 'CAF')");
        OpenCompanies();
        db().exec("INSERT INTO operadores (NOMBRE) VALUES ('Banco')");
        banco = db().lastInsertId();
        db().exec("INSERT INTO operadores (NOMBRE) VALUES ('Agencia')");
        agencia = db().lastInsertId();
    }

    Database &db() { return gDB(); }

    // A buy (quantity and total positive) or a sale (pass them negative).
    qint64 op(qint64 valor, const QDate &date, double cantidad, double precio, double total, qint64 entidad = 0,
              qint64 kind = 0, qint64 user = kUser, const QString &description = QString())
    {
        if (kind == 0)
            kind = cantidad < 0 ? 4 : 2;
        db().exec("INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum, Operacion, Entidad, "
                  "precio_operacion, Fecha_operacion, Total_operacion) VALUES (?,?,?,?,?,?,?,?,?)",
                  {user, valor, cantidad, kind, description, entidad, precio, date, total});
        return db().lastInsertId();
    }

    int count(const char *table) { return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    static std::vector<qint64> ids(Recordset rs)
    {
        std::vector<qint64> out;
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
                out.push_back(rs.integer("Id"));
        return out;
    }
};
