// A small market for the board's tests: six companies quoted over three
// trading days (5, 6 and 9 January 2006, the last the current one), an
// empty change on the newest day, the portfolio series of user 5 (code
// 34005), the index members, user 5's holdings and watch list, and user 7's
// rows that the board must not show.
#pragma once

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

struct BoardFixture : ProgramFixture {
    BoardFixture()
    {
        g().user = 5;
        g().userName = QStringLiteral("Pepe");
        gDB().execScript(QString::fromUtf8(R"SQL(
INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES
 (1, 'Telefónica', 'TELEFONICA', 'TEF'),
 (2, 'Ñandú Ibérica', 'ÑANDU', 'NAN'),
 (3, 'Banco Seguro', 'BANCO', 'BSG'),
 (4, 'Hierro Norte', 'HIERRO', 'HNR'),
 (5, 'Aceros del Sur', 'ACEROS', 'ACS');
UPDATE Usuario_actual SET usuario_actual = 5, fecha_Actual = '2006-01-09';
INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) VALUES
 (1, '2006-01-09', 10, 12.6, 2.6, 1000, 13, 12, 12),
 (2, '2006-01-09', 10, 10, NULL, 10, 11, 10, 1),
 (3, '2006-01-09', 1234.5, 1234.5, 0, 500, 1300, 1200, 617.25),
 (4, '2006-01-09', 10, 9.9, -1, 20, 10, 9, 0.2),
 (5, '2006-01-09', 10, 10.05, 0.5, 7, 10.1, 10, 0.07),
 (34005, '2006-01-09', 100, 110, 10, 0, 110, 100, 0),
 (1, '2006-01-06', 9, 10, 11.1, 10, 10, 9, 1),
 (4, '2006-01-06', 10, 10, 0, 10, 10, 10, 1),
 (5, '2006-01-06', 10, 9.8, -2, 10, 10, 9, 1),
 (1, '2006-01-05', 8.9, 9, 1, 10, 9, 8, 1);
INSERT INTO ibex (VALOR) VALUES (1), (4), (999);
INSERT INTO tolvena (Usuario, Valor, Cantidad) VALUES (5, 2, 100), (5, 1, 12.5), (5, 34005, 1), (7, 3, 1);
INSERT INTO faboritos (Usuario, Valor) VALUES (5, 4), (5, 34005), (7, 3);
)SQL"));
        OpenCompanies();
    }

    // Quotes of `count` more companies (codes 100 and up) on the current day.
    void addCompaniesToday(int count)
    {
        Transaction t(gDB());
        for (int i = 0; i < count; ++i)
            gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, "
                                      "Efect) VALUES (?, '2006-01-09', 1, 1, 0, 1, 1, 1, 1)"),
                       {100 + i});
        t.commit();
    }
};
