// The main window and the login window on small and large screens: the
// program started, a user logged in and the first chart drawn, as a user
// sees it on a screen of each size.
#include "core/Globals.h"
#include "core/Passwords.h"
#include "core/windows/LoginWindow.h"
#include "main/windows/MainWindow.h"
#include "support/FakeServices.h"
#include "support/ShownTexts.h"
#include "support/TestProgramFolder.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// The windows the top bar opens are recorded instead of shown.
struct ScreenPrincipal : MainWindow {
    // Records, in order, which top-bar windows were asked for.
    QStringList opened;
    void mostrarImportinet() override { opened << "Importinet"; }
    void mostrarTolvena11() override { opened << "tolvena11"; }
    void mostrarCotizaciones() override { opened << "Cotizaciones"; }
};

// Each test starts from fresh globals and a program folder holding one company with two days of
// prices and one user, "ana". The database is closed before any window is made.
class MainWindowScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::reset();
        // The minimum cost only makes hashing the password quick; TearDown restores the
        // interactive cost.
        Passwords::setDefaultCost(Passwords::minimumCost());
        g().programFolder = folder.path();
        Database &db = *folder.db();
        db.exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                               "(1, 'Acciona Energía', 'ACCIONA ENE', 'ANE')"));
        db.exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Maximo, minimo, Dif, Volumen) VALUES "
                               "(1, '2025-06-24', 18800, 18858, 18990, 18750, 0.3, 1000), "
                               "(1, '2025-06-25', 18858, 12186, 18858, 12186, -35.38, 2000)"));
        db.exec(QStringLiteral("INSERT INTO Usuario (NOMBRE, Password, Configuracion) VALUES (?, ?, '111111111')"),
                {QStringLiteral("ana"), Passwords::hash(QStringLiteral("uno1"))});
        folder.closeDatabase();
    }
    void TearDown() override
    {
        Passwords::setDefaultCost(Passwords::interactiveCost());
        Globals::reset();
    }

    TestProgramFolder folder;
    FakeServices::Scope fake;
};

TEST_F(MainWindowScreens, EveryCaptionIsWholeAndApartAndEachEntryTakesItsOwnClicks)
{
    // For each screen size, a new window is built under ScreenOfSize, loaded, logged in and shown.
    for (const QSize size : {QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const ScreenOfSize screen(size);
        ScreenPrincipal p;
        p.Form_Load();
        int logins = 0;
        // The driver checks that the login window fits the screen and that its captions are whole
        // and apart. It then picks the only user, types the password and presses Return.
        fake->modalDriver = [&](QWidget *window) {
            auto *login = qobject_cast<LoginWindow *>(window);
            ASSERT_NE(login, nullptr);
            ++logins;
            expectOnTheScreen(login, size);
            expectWholeAndApart(login);
            login->List1->setCurrentRow(0);
            login->Clave->setText(QStringLiteral("uno1"));
            press(login->Clave, Qt::Key_Return);
        };
        // Activation opens the login window exactly once.
        p.Form_Activate();
        ASSERT_EQ(logins, 1);
        ASSERT_EQ(g().userName, QStringLiteral("ana"));
        fake->modalDriver = nullptr;
        p.show();
        // On every size, the main window fills the screen from its top-left corner.
        ASSERT_EQ(p.geometry(), QRect(QPoint(0, 0), size));
        // The first company's name shows that the first chart was drawn after the login.
        ASSERT_EQ(p.Text1->text(), QStringLiteral("Acciona Energía"));
        expectWholeAndApart(&p);

        expectEachEntryTakesItsOwnClicks(&p, {p.bTolvena[0], p.boton_cotizaciones[1], p.boton_Importar[1], p.Sugiere,
                                              p.acerca_de[1]});
        std::vector<LabelButton *> tabs;
        for (LabelButton *tab : p.Pestanas)
            tabs.push_back(tab);
        expectEachEntryTakesItsOwnClicks(&p, tabs);
        // The entries' clicks did what the entries do, three clicks each.
        EXPECT_EQ(p.opened, (QStringList{"tolvena11", "tolvena11", "tolvena11", "Cotizaciones", "Cotizaciones",
                                         "Cotizaciones", "Importinet", "Importinet", "Importinet"}));
        // Closes the window's work before the next size builds its own window.
        p.Form_QueryUnload();
    }
}

} // namespace
