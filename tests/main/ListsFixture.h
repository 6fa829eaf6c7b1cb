// A small market for the main window's tests: companies with accents, a
// missing short name and wildcard characters in their names, quotes on the
// current trading date (9 January 2006) and on the day before, the IBEX, a
// user's holdings and watch list, categories and web sites. User 5, "Pepe",
// is logged in; the portfolio series of user 5 (code 34005) has quote rows.
#pragma once

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "support/QStringPrinter.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

struct ListsFixture : ProgramFixture {
    void SetUp() override
    {
        Globals::State &g = Globals::state();
        g.user = 5;
        g.userName = QStringLiteral("Pepe");
        gDB().execScript(QString::fromUtf8(R"SQL(
INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3, Invertia) VALUES
 (1, 'Telefónica', 'TELEFONICA', 'TEF', '52'),
 (2, 'Ñandú Ibérica', 'ÑANDU', 'NAN', NULL),
 (3, 'Banco 100% Seguro', 'BANCO100', 'B10', ''),
 (4, 'Hierro_Norte', 'HIERRO', 'HNR', 'h&4'),
 (5, 'L''Oréal España', 'L''OREAL', 'LOR', NULL),
 (6, 'Sin nombre corto', NULL, 'SNC', NULL),
 (7, 'Tefal Cocinas', 'TEFAL', 'TFL', NULL),
 (8, 'Estrella*Star', 'ESTRELLA', 'EST', NULL),
 (9, NULL, 'ANONIMA', 'ANO', NULL);
UPDATE Usuario_actual SET usuario_actual = 5, fecha_Actual = '2006-01-09';
INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) VALUES
 (1, '2006-01-09', 10, 12.5, 2.6, 1000, 13, 12, 12),
 (2, '2006-01-09', 10, 10.04, 0.4, 10, 11, 10, 1),
 (3, '2006-01-09', 1, 13.345, 1234.5, 10, 14, 1, 1),
 (6, '2006-01-09', 10, 9.9, -1, 10, 10, 9, 1),
 (34005, '2006-01-09', 100, 110, 10, 0, 110, 100, 0),
 (4, '2006-01-06', 5, 5, 0, 10, 5, 5, 1),
 (5, '2006-01-06', 5, 5, 0, 10, 5, 5, 1),
 (1, '2006-01-06', 9, 10, 11.1, 10, 10, 9, 1);
INSERT INTO ibex (VALOR) VALUES (5), (1), (4), (999);
INSERT INTO tolvena (Usuario, Valor, Cantidad) VALUES (5, 2, 100), (5, 999, 3), (5, 1, 12.5), (7, 3, 1), (5, 34005, 1);
INSERT INTO faboritos (Usuario, Valor) VALUES (5, 4), (5, 2), (5, 34005), (5, 1), (5, 2), (7, 3);
INSERT INTO NombreCategorias (usuario, Categoria) VALUES (0, 'Banca'), (0, '  '), (0, 'Energía'), (5, 'Mías'), (9, ' ');
INSERT INTO categoriasvalores (usuario, categoria, Valor) VALUES
 (0, 'Banca', 3), (0, 'banca', 6), (0, 'Energía', 1), (0, 'Energía', 3), (0, 'Energía', 2), (0, 'Energía', 34005),
 (0, '  ', 7), (5, 'Mías', 4), (7, 'Mías', 5);
INSERT INTO www (Campo2, Campo3, Web) VALUES
 ('telefónica', '', 'Telefónica#http://www.telefonica.com#'),
 ('Banco 100% Seguro', '', 'Banco#javascript:alert(1)#'),
 ('Hierro_Norte', '', 'Hierro#www.hierro.es#');
)SQL"));
        OpenCompanies();
    }
    void TearDown() override { Globals::reset(); }
};
