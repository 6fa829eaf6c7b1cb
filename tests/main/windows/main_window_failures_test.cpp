// A database failure under the main window's handlers: each one started as
// the user starts it (a menu item, a button, a tab, the search box) is
// reported, nothing escapes to the event loop, and the same handler works
// again once the database does.
#include "main/windows/RecordingMainWindow.h"

#include "main/LowerTabs.h"
#include "widgets/LabelButton.h"

#include <QAction>
#include <QPlainTextEdit>

namespace {

using WindowFailures = WindowFixture;

TEST_F(WindowFailures, AreReportedAndTheWindowGoesOn)
{
    p->Text1->setText(QStringLiteral("Telefónica"));
    p->Pestanas_Click(LowerTabs::Home);
    gDB().exec("INSERT INTO comentarios (codigo, Comentario) VALUES (1, 'nota')");
    const struct {
        const char *name;
        const char *table;  // renamed away while the handler runs
        std::function<void()> act;
        std::function<bool()> worked;
    } cases[] = {
        {"a list mode", "tolvena", [&] { p->menu_ENtolvena->trigger(); },
         [&] { return entryCodes().contains(34005); }},
        {"the global categories", "NombreCategorias", [&] { p->menu_categorias_Globales->trigger(); },
         [&] { return entryCodes().contains(3); }},
        {"the search", "Codigo_Empresas",
         [&] {
             p->buscar->setText(QStringLiteral("co"));
             emit p->buscar->returnPressed();
         },
         [&] { return p->Titul->text() == "Resultados"; }},
        {"the watch-list item", "faboritos", [&] { p->menu_popup_add->trigger(); },
         [&] { return gDB().scalar("SELECT COUNT(*) FROM faboritos WHERE Usuario = 5 AND Valor = 1").toInt() == 1; }},
        {"the notes tab", "comentarios",
         [&] {
             p->Pestanas_Click(LowerTabs::Home);
             emit p->Pestanas[LowerTabs::Notes]->clicked();
         },
         [&] { return p->Comentario->toPlainText() == "nota"; }},
    };
    for (const auto &c : cases) {
        const QString table = QString::fromLatin1(c.table);
        gDB().exec("ALTER TABLE " + table + " RENAME TO aparte");
        fake->boxes.clear();
        fake->answers = {Msg::Retry};
        c.act();
        EXPECT_EQ(fake->boxes.size(), 1u) << c.name;

        gDB().exec("ALTER TABLE aparte RENAME TO " + table);
        fake->boxes.clear();
        p->Titul->clear();
        c.act();
        EXPECT_TRUE(fake->boxes.empty()) << c.name;
        EXPECT_TRUE(c.worked()) << c.name;
    }
}

} // namespace
