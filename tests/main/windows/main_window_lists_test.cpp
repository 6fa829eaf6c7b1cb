// The securities list in the main window: the combo box, the list-mode menu,
// the arrows, the categories, the search box and the list's clicks.
#include "main/windows/RecordingMainWindow.h"

#include "core/Passwords.h"
#include "core/windows/LoginWindow.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>

namespace {

using ListWindow = WindowFixture;

// Setting the text alone starts nothing. The Return press is what makes the box act on the text,
// as when the user types and presses Enter.
void enter(QLineEdit *box, const QString &text)
{
    box->setText(text);
    press(box, Qt::Key_Return, QStringLiteral("\r"));
}

// Opens the combo box's list, moves to the entry and presses Enter, as the
// user picks an entry (also the one the box shows already).
void pick(QComboBox *combo, const QString &entry)
{
    // findText gives -1 for an entry that is not in the combo. The assertion then ends the helper
    // and prints the missing entry.
    const int row = combo->findText(entry);
    ASSERT_GE(row, 0) << entry.toStdString();
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    // Only the view's current row moves here. The pick itself comes from the Return press in the
    // open list, so an entry the combo already shows is still taken as a pick.
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    press(combo->view(), Qt::Key_Return, QStringLiteral("\r"));
    // The list closing shows that the Return was taken as a choice and not ignored.
    EXPECT_FALSE(combo->view()->isVisible());
}

TEST_F(ListWindow, TheComboAndTheMenuShowAModeAndMarkOnlyItsItem)
{
    // Before any mode has been applied, none of the mode items is checked.
    EXPECT_EQ(p->modoMarcado(), std::nullopt) << "nothing is marked before the first mode";
    p->show();
    pick(p->Valores, QStringLiteral("En Seguimiento"));
    EXPECT_EQ(p->Titul->text(), "En Seguimiento");
    EXPECT_EQ(entryTexts(), QStringList({"TELEFONICA  (12,5)", "ÑANDU  (10,04)"}));
    EXPECT_EQ(entryCodes(), QList<qint64>({1, 2}));
    EXPECT_EQ(p->modoMarcado(), ListMode::Seguimiento);

    // The menu action is triggered directly. The Tolvena list keeps the two followed codes and
    // adds two more; its fourth row, 34005, is the portfolio.
    p->menu_ENtolvena->trigger();
    EXPECT_EQ(p->Titul->text(), "En Tolvena");
    EXPECT_EQ(entryCodes(), QList<qint64>({1, 2, 999, 34005}));
    EXPECT_EQ(p->List1->item(3)->text(), "TOLVENA");
    // Counts the checked items among the five mode actions; exactly one may be checked.
    int marked = 0;
    for (QAction *a : {p->menu_todos, p->menu_massuben, p->menu_ibex, p->menu_ENtolvena, p->menu_seguimiento})
        marked += a->isChecked();
    EXPECT_EQ(marked, 1);
    // Row 3 is where the earlier pick of "En Seguimiento" left the combo.
    EXPECT_EQ(p->Valores->currentIndex(), 3) << "the menu leaves the combo as it was";
    // The mode set from the menu also reaches the saved configuration, whose sixth character is
    // checked.
    EXPECT_EQ(p->grabar_configuracion().mid(5, 1), "3");
    EXPECT_TRUE(p->Text1->text().isEmpty()) << "filling a list selects no company";

    // Picking the entry the combo shows already fills its list again.
    pick(p->Valores, QStringLiteral("En Seguimiento"));
    EXPECT_EQ(p->Titul->text(), "En Seguimiento");
    EXPECT_EQ(entryCodes(), QList<qint64>({1, 2}));
    EXPECT_EQ(p->modoMarcado(), ListMode::Seguimiento);
}

// The main window with its own login window: a double-click on the chart
// title lets another user log in.
struct LoginMainWindow : RecordingMainWindow {
    // Goes straight to MainWindow's version and skips RecordingMainWindow's, so the real login
    // window is opened modally.
    bool mostrarLogin() override { return MainWindow::mostrarLogin(); }
};

TEST_F(ListWindow, AnotherUsersLoginShowsThatUsersListEvenInTheSameMode)
{
    // The cheap cost only speeds up hashing the two passwords below. The default is restored
    // before the window is created.
    Passwords::setDefaultCost(Passwords::minimumCost());
    // Both users share the same configuration string, so both logins land in the same list mode.
    for (auto [clave, name, password] : {std::tuple{5, "Pepe", "uno1"}, std::tuple{7, "Eva", "dos2"}})
        gDB().exec(QStringLiteral("INSERT INTO Usuario (Clave, NOMBRE, Password, Configuracion, Maximo_dias) "
                                  "VALUES (?, ?, ?, '000002000', 0)"),
                   {clave, QString::fromLatin1(name), Passwords::hash(QString::fromLatin1(password))});
    Passwords::setDefaultCost(Passwords::interactiveCost());
    LoginMainWindow w;
    w.show();
    // Pepe, the fixture's user, is logged in and the window shows his settings.
    w.Configuracion->setText(QStringLiteral("000002000"));
    w.Cargar_configuracion();
    const auto login = [&](const char *name, const char *password) {
        // The driver runs when the login window is shown modally. It selects the user by exact
        // name, types the password and presses Return.
        fake->modalDriver = [name, password](QWidget *window) {
            auto *form = qobject_cast<LoginWindow *>(window);
            ASSERT_NE(form, nullptr);
            // If no name matches, value(0) is a null item, so no user is selected.
            form->List1->setCurrentItem(form->List1->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0));
            form->Clave->setText(QString::fromLatin1(password));
            press(form->Clave, Qt::Key_Return, QStringLiteral("\r"));
        };
        // A double-click on the chart title is what opens the login.
        clickWidget(w.Titulo, QPoint(3, 3), true);
    };
    // Reads the company code kept under Qt::UserRole in each row.
    const auto codes = [&w] {
        QList<qint64> out;
        for (int i = 0; i < w.List1->count(); ++i)
            out << w.List1->item(i)->data(Qt::UserRole).toLongLong();
        return out;
    };

    login("Pepe", "uno1");
    ASSERT_EQ(g().user, 5);
    EXPECT_EQ(w.Titul->text(), "En Tolvena");
    EXPECT_EQ(codes(), QList<qint64>({1, 2, 999, 34005}));

    // Eva's mode equals Pepe's, yet the list must be refilled with her own holdings.
    login("Eva", "dos2");
    ASSERT_EQ(g().user, 7);
    EXPECT_EQ(w.Valores->currentText(), "En Tolvena");
    EXPECT_EQ(codes(), QList<qint64>({3, 34007})) << "the new user's holdings, not the last user's";

    // A login left without a user applies nothing.
    fake->modalDriver = [](QWidget *window) { press(qobject_cast<LoginWindow *>(window)->Clave, Qt::Key_Escape); };
    // The mode is switched to Ibex first, so the check below can tell whether the cancelled login
    // re-applied the stored configuration.
    w.ibex();
    clickWidget(w.Titulo, QPoint(3, 3), true);
    EXPECT_EQ(g().user, 7);
    EXPECT_EQ(w.Titul->text(), "Ibex");
}

TEST_F(ListWindow, ArrowsWalkTheRingAndCategoriesKeepTheTitleAndTheMark)
{
    // Before any mode is marked, neither arrow has a place in the ring to step from.
    for (LabelButton *arrow : {p->boton_siguiente[1], p->boton_anterior[1]}) {
        emit arrow->clicked();
        EXPECT_TRUE(p->Titul->text().isEmpty()) << "no mode marked: the arrows do nothing";
    }
    p->todos();
    QStringList titles;
    for (int i = 0; i < 5; ++i) {
        emit p->boton_siguiente[1]->clicked();
        titles << p->Titul->text();
    }
    EXPECT_EQ(titles, QStringList({"Los que más suben", "Ibex", "En Seguimiento", "En Tolvena", "Todos"}));
    titles.clear();
    for (int i = 0; i < 5; ++i) {
        emit p->boton_anterior[1]->clicked();
        titles << p->Titul->text();
    }
    EXPECT_EQ(titles, QStringList({"En Tolvena", "En Seguimiento", "Ibex", "Los que más suben", "Todos"}));

    p->ibex();
    // The category items replace the entries but keep the title and the marked mode.
    p->menu_categorias_Globales->trigger();
    EXPECT_EQ(p->Titul->text(), "Ibex");
    EXPECT_EQ(entryCodes(), QList<qint64>({3, 6, 1, 2}));
    p->menu_categorias_personales->trigger();
    EXPECT_EQ(entryCodes(), QList<qint64>({4}));
    // User 7 has no personal categories, so triggering them again leaves the previous entries in
    // place.
    g().user = 7;
    p->menu_categorias_personales->trigger();
    EXPECT_EQ(entryCodes(), QList<qint64>({4})) << "a user without categories keeps the list";
    // The arrow steps from Ibex, the mode marked before the categories, to the next mode in the
    // ring.
    emit p->boton_siguiente[1]->clicked();
    EXPECT_EQ(p->Titul->text(), "En Seguimiento") << "the arrows step from the mode marked before";
}

TEST_F(ListWindow, SearchSelectsOneListsSeveralAndGivesTheListBack)
{
    p->LosqueSuben();
    // A text matching one company selects it at once and leaves the current list and title alone.
    enter(p->buscar, QStringLiteral("tef"));
    EXPECT_EQ(p->Text1->text(), "Telefónica");
    EXPECT_EQ(p->CodigoActual(), 1);
    EXPECT_TRUE(p->buscar->text().isEmpty()) << "selecting a company empties the search box";
    EXPECT_EQ(p->Titul->text(), "Los que más suben");

    // A text matching nothing changes nothing and keeps the typed text for editing.
    enter(p->buscar, QStringLiteral("zzz"));
    EXPECT_EQ(p->Text1->text(), "Telefónica");
    EXPECT_EQ(p->Titul->text(), "Los que más suben");
    EXPECT_EQ(p->buscar->text(), "zzz");

    // Several matches replace the list with "Resultados", while the Suben mark is kept.
    enter(p->buscar, QStringLiteral("O"));
    EXPECT_EQ(p->Titul->text(), "Resultados");
    EXPECT_EQ(entryCodes(), QList<qint64>({3, 4, 5, 6, 7}));
    EXPECT_EQ(p->modoMarcado(), ListMode::Suben) << "the mark stays for the way back";
    // Selecting a result restores the marked mode's list; here that gives the codes 3, 1, 2.
    p->List1->setCurrentRow(1); // as a key or the export would
    EXPECT_EQ(p->Text1->text(), "Hierro_Norte");
    EXPECT_EQ(p->Titul->text(), "Los que más suben");
    EXPECT_EQ(entryCodes(), QList<qint64>({3, 1, 2}));

    enter(p->buscar, QStringLiteral("o"));
    // Emptying the box by hand also gives the marked list back.
    p->buscar->clear(); // emptied by hand
    EXPECT_EQ(p->Titul->text(), "Los que más suben");
}

TEST_F(ListWindow, ARightPressOpensTheModeMenuAndALeftPressSelects)
{
    p->show();
    p->Tolvena();
    // The rectangle is taken once the Tolvena list is filled and is reused for both presses.
    const QRect second = p->List1->visualItemRect(p->List1->item(1));
    clickWidget(p->List1->viewport(), second.center(), false, Qt::RightButton);
    EXPECT_TRUE(p->menu_filtro->isVisible());
    EXPECT_TRUE(p->Text1->text().isEmpty());
    EXPECT_EQ(p->List1->currentRow(), -1);
    // The menu is closed so the following events reach the list.
    p->menu_filtro->hide();

    // A focus event like this one arrives after every drawing, so it must not select the current
    // row.
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason); // as after every drawing
    QCoreApplication::sendEvent(p->List1, &focus);
    EXPECT_TRUE(p->Text1->text().isEmpty()) << "the focus alone picks no company";

    // The chart call count checks that the press selects once and does not also select through
    // focus or current-row signals.
    clickWidget(p->List1->viewport(), second.center());
    EXPECT_EQ(p->Text1->text(), "Ñandú Ibérica");
    EXPECT_EQ(p->calls.filter("chart").size(), 1) << "one selection, one chart";

    clickWidget(p->Titul);
    EXPECT_FALSE(p->menu_filtro->isVisible());
    clickWidget(p->Titul, QPoint(3, 3), false, Qt::RightButton);
    EXPECT_TRUE(p->menu_filtro->isVisible());
    p->menu_filtro->hide();
}

TEST_F(ListWindow, ThePortfolioEntryBringsItsSeriesUpToDateAndChartsIt)
{
    p->Tolvena();
    // The last row is the portfolio. Selecting it rebuilds series 1 and redraws the markers before
    // the chart is drawn.
    p->List1->setCurrentRow(p->List1->count() - 1);
    EXPECT_EQ(p->Text1->text(), "TOLVENA Pepe");
    EXPECT_EQ(p->calls, QStringList({"rebuild 1", "markers", "chart TOLVENA Pepe"}));
    EXPECT_EQ(p->CodigoActual(), 34005);
    // For the portfolio, only the exchange quote link stays visible; the company's web and
    // Invertia links are hidden.
    EXPECT_FALSE(p->BolsaMadrid->isHidden()) << "the quote link stays for the portfolio";
    EXPECT_TRUE(p->laWEB->isHidden());
    EXPECT_TRUE(p->Invertia->isHidden());
}

TEST_F(ListWindow, AnotherCompanyPickedDuringTheRebuildWaitsForIt)
{
    p->Tolvena();
    // The hook selects the first row while the portfolio rebuild is running.
    p->duringRebuild = [this] { p->List1->setCurrentRow(0); };
    p->List1->setCurrentRow(p->List1->count() - 1);
    // The row picked during the rebuild is charted only after the rebuild ends, and it is the one
    // chart drawn.
    EXPECT_EQ(p->calls, QStringList({"rebuild 1", "markers", "chart Telefónica"}));
    EXPECT_EQ(p->CodigoActual(), 1);
}

} // namespace
