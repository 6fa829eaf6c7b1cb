// A program database with a few companies, for the imports of day files and
// day tables, and the quote rows and companies as text.
#pragma once

#include "core/CompanyLookup.h"
#include "import/DayQuotesImport.h"
#include "support/FileBytes.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

#include <QDir>

class FileImportFixture : public ProgramFixture {
protected:
    FileImportFixture()
    {
        gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                                  "(1, 'TELEFONICA', 'TELEFONICA', 'TEF'), (2, 'BANCO SANTANDER', 'SANTANDER', 'SAN'), "
                                  "(3, 'REPSOL YPF', 'REPSOL', NULL), (7, 'INDITEX', 'INDITEX', 'ITX')"));
        OpenCompanies();
        g().user = 1;
        hooks.sobre = [this] { return sobre; };
        hooks.showProgress = [this](const QString &day) { progress << day; };
        hooks.processEvents = [this] { ++eventRuns; };
    }

    // Quote rows as "Valor Fecha Anterior Ultimo Dif Volumen Maximo minimo Efect", in code and date order.
    QStringList rows(const QString &where = QStringLiteral("1")) const
    {
        QStringList out;
        Statement st = gDB().prepare(QStringLiteral(
            "SELECT Valor, Fecha, ifnull(Anterior, 'null'), ifnull(Ultimo, 'null'), ifnull(Dif, 'null'), "
            "ifnull(Volumen, 'null'), ifnull(Maximo, 'null'), ifnull(minimo, 'null'), ifnull(Efect, 'null') "
            "FROM bolsa WHERE ") + where + QStringLiteral(" ORDER BY Valor, Fecha"));
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << st.value(i).toString();
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    // Companies from code 8 up as "code [NOMBRE] [ABREVIATURA11]".
    QStringList newCompanies() const
    {
        QStringList out;
        Statement st = gDB().prepare(
            QStringLiteral("SELECT Codigo, NOMBRE, ABREVIATURA11 FROM Codigo_Empresas WHERE Codigo > 7 ORDER BY Codigo"));
        while (st.step())
            out << QStringLiteral("%1 [%2] [%3]").arg(st.text(0), st.text(1), st.text(2));
        return out;
    }

    // A folder inside the program folder, made with its parents.
    QString subfolder(const QString &relative) const
    {
        const QString path = folder.file(relative);
        QDir().mkpath(path);
        return path;
    }

    bool sobre = false;
    QStringList progress;
    int eventRuns = 0;
    FileImportHooks hooks;
};
