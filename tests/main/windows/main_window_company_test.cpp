// The current company in the main window: its links, the watch-list button,
// the notes and the lower tabs that follow it.
#include "main/windows/RecordingMainWindow.h"

#include "text/Colors.h"
#include "widgets/LabelButton.h"
#include "main/LowerTabs.h"
#include "platform/Settings.h"
#include "support/WidgetInput.h"
#include "widgets/FormLayout.h"

#include <QAction>
#include <QFrame>
#include <QPlainTextEdit>

namespace {

using CompanyWindow = WindowFixture;

// Counts watch-list rows for one user and one company code. The test reads user 5 and code 3, the
// pair its buttons are expected to add for "Banco 100% Seguro".
qint64 watchRows(qint64 user, qint64 code)
{
    return gDB().scalar("SELECT COUNT(*) FROM faboritos WHERE Usuario = ? AND Valor = ?", {user, code}).toLongLong();
}

TEST_F(CompanyWindow, LinksOpenOnlyTheCurrentCompanysWebPages)
{
    // Setting Text1 makes the company current. Each link label's click opens one address, and
    // fake->opened records them in order.
    p->Text1->setText(QStringLiteral("Telefónica"));
    EXPECT_FALSE(p->laWEB->isHidden());
    EXPECT_FALSE(p->Invertia->isHidden());
    EXPECT_FALSE(p->BolsaMadrid->isHidden());
    emit p->laWEB->clicked();
    emit p->Invertia->clicked();
    emit p->BolsaMadrid->clicked();
    ASSERT_EQ(fake->opened.size(), 3u);
    EXPECT_EQ(fake->opened[0], QUrl("http://www.telefonica.com"));
    // The information link is the configured site plus the company's code as idtel, 52 here. The
    // exchange link carries the ticker.
    EXPECT_EQ(fake->opened[1].toString(), Settings::text("sites/information") + "/empresas/empresa.asp?idtel=52");
    EXPECT_EQ(fake->opened[2].toString(), Settings::text("sites/exchange") + "/mercado/?s=TEF");

    // A stored address that is no web page is neither shown nor opened, and
    // a company without an information code does not keep the previous one.
    p->Text1->setText(QStringLiteral("Banco 100% Seguro"));
    EXPECT_TRUE(p->laWEB->isHidden());
    EXPECT_TRUE(p->Invertia->isHidden());
    // The slots are called directly, not through the hidden labels, so the count staying at three
    // shows that the handlers themselves refuse.
    p->laWEB_Click();
    p->Invertia_Click();
    EXPECT_EQ(fake->opened.size(), 3u);

    p->Text1->setText(QStringLiteral("Hierro_Norte"));
    p->laWEB_Click();
    p->Invertia_Click();
    ASSERT_EQ(fake->opened.size(), 5u);
    EXPECT_EQ(fake->opened[3], QUrl("http://www.hierro.es"));
    // FullyEncoded turns the "&" in the code h&4 into %26, so it stays part of idtel instead of
    // starting a new query item.
    EXPECT_TRUE(fake->opened[4].toString(QUrl::FullyEncoded).endsWith("idtel=h%264"));
}

TEST_F(CompanyWindow, TheWatchListButtonTogglesAndRefillsTheWatchList)
{
    p->Text1->setText(QStringLiteral("Banco 100% Seguro"));
    emit p->Boton_Favorito[1]->clicked();
    // Before faboritos and PonerQuitarF have run, no button face is set up, so the click only
    // beeps and stores nothing.
    EXPECT_EQ(fake->beeps, 1) << "before any chart no face is shown";
    EXPECT_EQ(watchRows(5, 3), 0);

    p->faboritos();
    p->PonerQuitarF();
    EXPECT_FALSE(p->Boton_Favorito[0]->isHidden());
    EXPECT_TRUE(p->Boton_Favorito[2]->isHidden());
    // The add face [0] shows "s" and the remove face [2] shows "S"; only one of the two is visible
    // at a time.
    EXPECT_EQ(p->Boton_Favorito[0]->text(), "s");
    EXPECT_EQ(p->Boton_Favorito[0]->toolTip(), "Añadir a Seguimiento");

    emit p->Boton_Favorito[0]->clicked();
    EXPECT_EQ(watchRows(5, 3), 1);
    EXPECT_TRUE(p->Boton_Favorito[0]->isHidden());
    EXPECT_EQ(p->Boton_Favorito[2]->text(), "S");
    EXPECT_FALSE(p->Boton_Favorito[2]->isHidden());
    EXPECT_TRUE(entryTexts().contains("BANCO100  (13,345)")) << "the watch list shown is refilled";

    emit p->Boton_Favorito[2]->clicked();
    EXPECT_EQ(watchRows(5, 3), 0);
    EXPECT_FALSE(p->Boton_Favorito[0]->isHidden());
    EXPECT_FALSE(entryTexts().contains("BANCO100  (13,345)"));

    // The pop-up items leave the button and the list alone, and never repeat a pair.
    p->menu_popup_add->trigger();
    p->menu_popup_add->trigger();
    EXPECT_EQ(watchRows(5, 3), 1);
    EXPECT_FALSE(p->Boton_Favorito[0]->isHidden());
    EXPECT_FALSE(entryTexts().contains("BANCO100  (13,345)"));
    p->menu_quitar_faboritos->trigger();
    EXPECT_EQ(watchRows(5, 3), 0);

    p->Text1->setText(QStringLiteral("Nadie"));
    // "Nadie" matches no company, so adding must not store a row under code 0.
    p->menu_popup_add->trigger();
    EXPECT_EQ(gDB().scalar("SELECT COUNT(*) FROM faboritos WHERE Valor = 0").toLongLong(), 0);
}

TEST_F(CompanyWindow, ANoteStaysWithTheCompanyItWasTypedFor)
{
    p->todos();
    p->List1->setCurrentRow(2); // TELEFONICA
    p->Pestanas_Click(LowerTabs::Notes);
    EXPECT_TRUE(p->Comentario->toPlainText().isEmpty());
    EXPECT_FALSE(p->Comentario->isReadOnly());
    p->Comentario->setPlainText(QStringLiteral("Dividendo en mayo"));
    p->List1->setCurrentRow(3); // ÑANDU, by the list
    // CodigoComentario holds the code the note box now belongs to, which is 2 for ÑANDU.
    EXPECT_EQ(p->CodigoComentario, 2);
    p->Comentario->setPlainText(QStringLiteral("Ñandú: ampliación"));
    p->buscar->setText(QStringLiteral("TEF"));
    // 13 is the Enter key code. The search picks TEF, and the note typed for ÑANDU is stored on
    // the way.
    p->buscar_KeyPress(13); // by the search
    EXPECT_EQ(p->Comentario->toPlainText(), "Dividendo en mayo");
    p->Comentario->setPlainText(QStringLiteral("Dividendo en junio"));
    p->setCurrentCompanyName(QStringLiteral("Ñandú Ibérica")); // by the quotes board
    EXPECT_EQ(p->Comentario->toPlainText(), "Ñandú: ampliación");

    // Another user reads the same notes; an emptied box keeps the note.
    g().user = 7;
    p->Comentario->clear();
    p->List1->setCurrentRow(2);
    EXPECT_EQ(p->Comentario->toPlainText(), "Dividendo en junio");
    p->List1->setCurrentRow(3);
    EXPECT_EQ(p->Comentario->toPlainText(), "Ñandú: ampliación");

    // A name that is no company: nothing can be typed, nothing is stored.
    p->Text1->setText(QStringLiteral("Nadie"));
    EXPECT_TRUE(p->Comentario->isReadOnly());
    p->Comentario->setPlainText(QStringLiteral("perdida"));
    p->List1->setCurrentRow(2);
    // Two notes remain, one per company. The text typed while "Nadie" was current left no row
    // under code 0.
    EXPECT_EQ(gDB().scalar("SELECT COUNT(*) FROM comentarios").toLongLong(), 2);
    EXPECT_EQ(gDB().scalar("SELECT COUNT(*) FROM comentarios WHERE codigo = 0").toLongLong(), 0);
}

TEST_F(CompanyWindow, TabsMoveTheirPanelAndRefreshItForTheCompany)
{
    p->Pestanas_Click(LowerTabs::Home); // as the load does
    p->Text1->setText(QStringLiteral("Telefónica"));
    const int homeTop = p->Marco[1]->y();
    struct Step {
        int tab;
        int panel;  // -1: the strip does not move
        QStringList calls;
        const char *indicator;
    } steps[] = {
        {LowerTabs::Rsi, 2, {"chart Telefónica"}, "1"},
        {LowerTabs::Stochastic, 2, {"chart Telefónica"}, "3"},
        {LowerTabs::Stochastic, 2, {}, "3"},            // the current tab again refreshes nothing
        {LowerTabs::Macd, 2, {"chart Telefónica"}, "0"},
        {LowerTabs::Chat, -1, {}, "0"},
        {LowerTabs::Operations, 6, {"operations 1"}, "0"},
        {LowerTabs::News, 0, {"news"}, "0"},
        {LowerTabs::Home, 7, {}, "0"},
    };
    int lastTop = homeTop;
    for (const Step &s : steps) {
        p->calls.clear();
        emit p->Pestanas[s.tab]->clicked();
        EXPECT_EQ(p->calls, s.calls) << s.tab;
        EXPECT_EQ(p->TipoIndicador, s.indicator) << s.tab;
        // Marco[1] is moved up by the chosen panel's y inside it, which brings that panel to the
        // top. A -1 step keeps the last position.
        const int top = s.panel < 0 ? lastTop : -p->pestana[s.panel]->y();
        EXPECT_EQ(p->Marco[1]->y(), top) << s.tab;
        lastTop = top;
        // The chat frame shows only on the Chat tab, and only the current tab's caption takes the
        // selected colour.
        EXPECT_EQ(p->MarcoChat->isHidden(), s.tab != LowerTabs::Chat) << s.tab;
        for (auto it = p->Pestanas.cbegin(); it != p->Pestanas.cend(); ++it)
            EXPECT_EQ(colorNumber(it.value()->foreColor()),
                      it.key() == s.tab ? LowerTabs::SelectedCaption : LowerTabs::OtherCaption)
                << s.tab << " caption " << it.key();
    }
    // The last step returns to Home, so the strip is back where the load put it.
    EXPECT_EQ(p->Marco[1]->y(), homeTop);

    // A company change refreshes the current tab's panel, after the chart.
    const std::pair<int, QStringList> follow[] = {
        {LowerTabs::Operations, {"markers", "chart Ñandú Ibérica", "operations 2"}},
        {LowerTabs::News, {"markers", "chart Telefónica", "news"}},
        {LowerTabs::Momentum, {"markers", "chart Ñandú Ibérica", "chart Ñandú Ibérica"}},
        {LowerTabs::Home, {"markers", "chart Telefónica"}},
        {LowerTabs::Chat, {"markers", "chart Ñandú Ibérica"}},
    };
    // Text1 starts as Telefónica and flips every round, so the charted name alternates. Operations
    // then lists code 2, Momentum draws the chart twice, and Home and Chat refresh nothing beyond
    // the chart.
    for (const auto &[tab, calls] : follow) {
        p->Pestanas_Click(tab);
        p->calls.clear();
        p->Text1->setText(p->Text1->text() == "Telefónica" ? QStringLiteral("Ñandú Ibérica") : QStringLiteral("Telefónica"));
        EXPECT_EQ(p->calls, calls) << tab;
    }

    p->calls.clear();
    for (int tab : {LowerTabs::Home, LowerTabs::Notes})
        emit p->Pestanas[tab]->doubleClicked();
    // Double-clicking the Home caption and the Notes caption each opens the history once.
    EXPECT_EQ(p->calls, QStringList({"Historico", "Historico"}));
}

TEST_F(CompanyWindow, ATabAnswersAClickAnywhereOnIt)
{
    // As the load scales the window to the screen.
    p->resize(1280, 1024);
    // With the window at 1280x1024, scaling moves the tabs and captions, and the clicks below go
    // through their scaled geometry.
    ScaleFormControls(p.get(), 0);
    for (auto it = p->Pestana.cbegin(); it != p->Pestana.cend(); ++it) {
        const QRect tab = it.value()->geometry();
        LabelButton *caption = p->Pestanas[it.key()];
        EXPECT_EQ(caption->geometry().center().x(), tab.center().x()) << "caption centred on tab " << it.key();
        for (const QPoint at : {tab.topLeft() + QPoint(2, 2), tab.center(), tab.bottomRight() - QPoint(2, 2),
                                QPoint(tab.left() + 2, tab.bottom() - 2)}) {
            // Another tab is made current first, so only the click can make PestanaActual this
            // tab.
            p->Pestanas_Click(it.key() == LowerTabs::Home ? LowerTabs::News : LowerTabs::Home);
            // childAt finds whatever sits at the point, caption or tab body, so both must route
            // the click to the tab. The points stay 2 px inside the corners.
            QWidget *hit = p->Picture4->childAt(at);
            ASSERT_NE(hit, nullptr);
            clickWidget(hit, hit->mapFrom(p->Picture4, at));
            EXPECT_EQ(p->PestanaActual, it.key()) << "tab " << it.key() << " at " << at.x() << "," << at.y();
        }
    }
}

} // namespace
