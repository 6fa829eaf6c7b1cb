// The main window's shell: what each label button, link and menu item does,
// the pop-up menus, the hidden shortcuts and the hover feedback.
#include "main/windows/RecordingMainWindow.h"

#include "support/QStringPrinter.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"
#include "main/OutsideLinks.h"
#include "platform/Settings.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

using Shell = WindowFixture;

// Separators are written as "-", so a menu's layout can be compared as a list of strings.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(Shell, EachControlDoesItsOneThing)
{
    // The company is set first, and the calls it causes are cleared, so each row starts from the
    // same current company.
    p->Text1->setText(QStringLiteral("Telefónica"));
    p->calls.clear();
    const QString site = Settings::text("sites/program");
    const QString mail = "mailto:" + Settings::text("sites/suggestions");
    // Each row gives the modal windows it opens, the window calls it makes and the one address it
    // opens, empty when it opens none.
    const struct {
        const char *control;
        std::function<void()> act;
        QStringList modals;
        QStringList calls;
        QString opened;
    } table[] = {
        {"acerca_de", [&] { emit p->acerca_de[1]->clicked(); }, {"acercade"}, {}, {}},
        {"bTolvena", [&] { emit p->bTolvena[0]->clicked(); }, {}, {"tolvena11"}, {}},
        {"boton_Comprar", [&] { emit p->boton_Comprar[1]->clicked(); }, {"Comprar"}, {}, {}},
        {"menu_popup_Comprar", [&] { p->menu_popup_Comprar->trigger(); }, {"Comprar"}, {}, {}},
        {"menu_comprar", [&] { p->menu_comprar->trigger(); }, {"Comprar"}, {}, {}},
        {"boton_Vender", [&] { emit p->boton_Vender[1]->clicked(); }, {"Vender"}, {}, {}},
        {"menu_popup_vender", [&] { p->menu_popup_vender->trigger(); }, {"Vender"}, {}, {}},
        {"menu_vender", [&] { p->menu_vender->trigger(); }, {"Vender"}, {}, {}},
        {"boton_cotizaciones", [&] { emit p->boton_cotizaciones[1]->clicked(); }, {}, {"Cotizaciones"}, {}},
        {"menu_cotizaciones", [&] { p->menu_cotizaciones->trigger(); }, {}, {"Cotizaciones"}, {}},
        {"boton_Importar", [&] { emit p->boton_Importar[1]->clicked(); }, {}, {"Importinet"}, {}},
        {"menu_importar", [&] { p->menu_importar->trigger(); }, {}, {"Importinet"}, {}},
        {"menu_importa", [&] { p->menu_importa->trigger(); }, {}, {"Importinet"}, {}},
        {"CorregirCotizaciones", [&] { emit p->CorregirCotizaciones->clicked(); }, {"DepuraCotiza"}, {}, {}},
        {"CompraVen", [&] { emit p->CompraVen->clicked(); }, {}, {"operations 1"}, {}},
        {"titular 0", [&] { emit p->titular[0]->clicked(); }, {}, {}, site},
        {"titular 1", [&] { emit p->titular[1]->clicked(); }, {}, {}, site},
        {"Sugiere", [&] { emit p->Sugiere->clicked(); }, {}, {}, mail},
        {"Titulo", [&] { emit p->Titulo->doubleClicked(); }, {}, {"login"}, {}},
        {"menu_intervalo", [&] { p->menu_intervalo->trigger(); }, {}, {}, {}},
    };
    // Every record is cleared before each action, so a row is judged only by what its own control
    // did.
    for (const auto &row : table) {
        modals.clear();
        p->calls.clear();
        fake->opened.clear();
        row.act();
        EXPECT_EQ(modals, row.modals) << row.control;
        EXPECT_EQ(p->calls, row.calls) << row.control;
        EXPECT_EQ(fake->opened.empty() ? QString() : fake->opened.front().toString(), row.opened) << row.control;
        EXPECT_LE(fake->opened.size(), 1u) << row.control;
    }
    // Pesta ends as "6" because of the CompraVen row.
    EXPECT_EQ(p->Pesta->text(), "6") << "(Ver Operaciones) selects the operations tab";
    EXPECT_EQ(fake->logOffs, 0);
    EXPECT_TRUE(fake->exits.empty());

    // Closing the session logs off once. Quitting exits with code 0 and hides the window.
    p->menu_encierra->trigger();
    EXPECT_EQ(fake->logOffs, 1);
    EXPECT_FALSE(p->menu_encierra->isVisible());
    p->show();
    p->menu_salir->trigger();
    EXPECT_EQ(fake->exits, std::vector<int>({0}));
    EXPECT_FALSE(p->isVisible());
}

TEST_F(Shell, ALinkTheDesktopCannotOpenNamesItsAddress)
{
    // With no web browser or mail program, each outside link says which
    // address to open by hand.
    p->Text1->setText(QStringLiteral("Telefónica"));
    // The fake desktop refuses every open, so each link must fall back to a message box.
    fake->refuseOpen = true;
    const QString web = QStringLiteral("No se ha podido abrir la dirección %1; ábrala en el navegador.");
    const struct {
        const char *control;
        LabelButton *label;
        QString prompt;
    } table[] = {
        {"titular", p->titular[1], web.arg(Settings::text("sites/program"))},
        {"laWEB", p->laWEB, web.arg("http://www.telefonica.com")},
        {"BolsaMadrid", p->BolsaMadrid, web.arg(Settings::text("sites/exchange") + "/mercado/?s=TEF")},
        {"Sugiere", p->Sugiere,
         "No se ha podido abrir el programa de correo; escriba a " + Settings::text("sites/suggestions") + "."},
    };
    // Each click must give exactly one "Atención" box naming the address or mail recipient.
    for (const auto &row : table) {
        fake->boxes.clear();
        emit row.label->clicked();
        ASSERT_EQ(fake->boxes.size(), 1u) << row.control;
        EXPECT_EQ(fake->boxes[0].prompt, row.prompt) << row.control;
        EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención")) << row.control;
    }
}

TEST_F(Shell, PopUpMenusOpenOnARightPressOnly)
{
    p->show();
    EXPECT_EQ(captions(p->menu_popup_Accion),
              QStringList({"Comprar", "&Vender", "-", "Añadir a &seguimiento", "&Quitar de seguimiento"}));
    EXPECT_EQ(captions(p->menu_filtro),
              QStringList({"Todos los Valores", "Los que más suben", "-", "Ibex", "En &Tolvena", "En &Seguimiento", "-",
                           "&Categorias Personales", "&Categorias Globales"}));
    // For both titles, a left press opens no menu and a right press opens the title's own menu.
    // The menu is hidden before the next title is pressed.
    for (auto [label, menu] : {std::pair{p->Titulo, p->menu_popup_Accion}, std::pair{p->Titul, p->menu_filtro}}) {
        clickWidget(label);
        EXPECT_FALSE(menu->isVisible()) << menu->title().toStdString();
        clickWidget(label, QPoint(3, 3), false, Qt::RightButton);
        EXPECT_TRUE(menu->isVisible()) << menu->title().toStdString();
        menu->hide();
    }
    EXPECT_TRUE(p->calls.isEmpty()) << "a press on the titles opens nothing else";
}

TEST_F(Shell, HiddenMenusKeepTheirShortcuts)
{
    EXPECT_EQ(p->menu_cotizaciones->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(p->menu_importar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    p->show();
    // Qt delivers a window's shortcuts only while that window is active, so it is made active
    // before the keys are sent.
    QApplication::setActiveWindow(p.get());
    for (int key : {Qt::Key_Z, Qt::Key_I}) {
        // The keys go to the list, as when it has focus; the menus that own the shortcuts are
        // never shown.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(p->List1, &press);
    }
    EXPECT_EQ(p->calls, QStringList({"Cotizaciones", "Importinet"}));
}

TEST_F(Shell, HoverLinesFollowThePointerOverTheWindow)
{
    p->show();
    LineShape *line0 = p->Subralla[0];
    LineShape *line1 = p->Subralla[1];
    moveOverWidget(p->boton_Comprar[1]);
    EXPECT_FALSE(line0->isHidden());
    EXPECT_EQ(line0->X1(), p->boton_Comprar[1]->x());
    moveOverWidget(p->boton_Vender[1]);
    EXPECT_EQ(line0->X1(), p->boton_Vender[1]->x());
    EXPECT_EQ(line0->Y1(), p->boton_Vender[1]->geometry().bottom() + 1);
    moveOverWidget(p->acerca_de[1]);
    EXPECT_FALSE(line1->isHidden());
    EXPECT_FALSE(line0->isHidden()) << "the other line stays until a reset";
    moveOverWidget(p->boton_siguiente[1]);
    EXPECT_FALSE(p->ResalteSiguiente->isHidden());
    EXPECT_FALSE(line1->isHidden());
    moveOverWidget(p->pestana[7]);
    EXPECT_TRUE(line1->isHidden());
    EXPECT_TRUE(p->ResalteSiguiente->isHidden());
    moveOverWidget(p->titular[1]);
    EXPECT_FALSE(p->Shape111->isHidden());
    moveOverWidget(p->List1->viewport());
    EXPECT_TRUE(p->Shape111->isHidden());
    moveOverWidget(p->Pestanas[2]);
    EXPECT_FALSE(p->Subralla[2]->isHidden());
    // Over the bare window, the tab underline is hidden again.
    moveOverWidget(p.get());
    EXPECT_TRUE(p->Subralla[2]->isHidden());
}

} // namespace
