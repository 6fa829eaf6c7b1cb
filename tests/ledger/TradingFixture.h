// A logged-in user with a few companies, quotes and a broker, a main window
// that shows one of the companies, and scripted services: what the trading
// dialogs need to be driven headless.
#pragma once

#include "widgets/TypeAheadList.h"
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "support/FakeMainWindow.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QListWidget>
#include <gtest/gtest.h>

// Each test starts from SetUp: it sets the logged-in user, links the fake main window, shows
// Telefónica in it, fills the company and quote tables and only then calls OpenCompanies.
struct TradingFixture : ProgramFixture {
    static constexpr qint64 kUser = 4;
    static constexpr qint64 kTef = 10, kSan = 20, kBbva = 30;

    // It is handed to setMainWindowLink in SetUp and unlinked in TearDown, so the link never
    // outlives the fixture that owns the window.
    FakeMainWindow mainWindow;

    void SetUp() override
    {
        g().user = kUser;
        g().userName = QStringLiteral("Ana");
        setMainWindowLink(&mainWindow);
        mainWindow.company = QStringLiteral("Telefónica S.A.");
        // Company 40 gets no row in bolsa below, so the list holds one company without a quote.
        db().exec("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                  "(10, 'Telefónica S.A.', 'TELEFONICA', 'TEF'), (20, 'Banco Santander', 'SANTANDER', 'SAN'), "
                  "(30, 'BBVA', 'BBVA', 'BBVA'), (40, 'Sin cotizar', 'SINCOTIZAR', 'SNC')");
        // The fourth code is 34000 + kUser, that is 34004, so it follows kUser if that constant
        // changes; every row gets the same date and a last price of 10.
        for (qint64 code : {kTef, kSan, kBbva, qint64(34000 + kUser)})
            db().exec("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (?, '2006-01-05', 10)", {code});
        OpenCompanies();
    }
    void TearDown() override { setMainWindowLink(nullptr); }

    Database &db() { return gDB(); }

    // Each array in rows holds NOMBRE, Tanto, minimo, desde and Hasta in that order. The returned
    // code is the new operadores id and the entidad of every comisiones row added.
    qint64 broker(const QString &name, std::initializer_list<std::array<QVariant, 5>> rows = {})
    {
        db().exec("INSERT INTO operadores (NOMBRE) VALUES (?)", {name});
        const qint64 code = db().lastInsertId();
        for (const auto &r : rows)
            db().exec("INSERT INTO comisiones (entidad, NOMBRE, Tanto, minimo, desde, Hasta) VALUES (?,?,?,?,?,?)",
                      {code, r[0], r[1], r[2], r[3], r[4]});
        return code;
    }
    int count(const char *table) { return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    // It reads List1 in the order shown; an empty list gives an empty QStringList.
    static QStringList entries(TypeAheadList *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->List1->count(); ++i)
            out << combo->List1->item(i)->text();
        return out;
    }
    // Opens the list with the arrow and double-clicks the entry.
    static void choose(TypeAheadList *combo, const QString &entry)
    {
        clickWidget(combo->Flecha);
        const auto items = combo->List1->findItems(entry, Qt::MatchExactly);
        // A failed ASSERT here returns only from this helper, so the calling test goes on unless
        // it checks for a fatal failure.
        ASSERT_EQ(items.size(), 1) << entry.toStdString();
        // The list was opened by the arrow click above, so the item has a visible rect; the click
        // lands on its centre as a double-click.
        clickWidget(combo->List1->viewport(), combo->List1->visualItemRect(items[0]).center(), true);
    }
};
