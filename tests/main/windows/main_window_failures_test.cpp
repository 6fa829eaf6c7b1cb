// A database failure under the main window's handlers: each one started as
// the user starts it (a menu item, a button, a tab, the search box) is
// reported, nothing escapes to the event loop, and the same handler works
// again once the database does.
#include "main/windows/RecordingMainWindow.h"

#include "core/ErrorPlaces.h"
#include "main/LowerTabs.h"
#include "support/FileBytes.h"
#include "widgets/LabelButton.h"

#include <QAction>
#include <QPlainTextEdit>

namespace {

struct WindowFailures : WindowFixture {
    struct Case {
        const char *name;
        const char *table; // renamed away while the handler runs
        int place;         // the location code its failure is reported under
        std::function<void()> act;
        std::function<bool()> worked;
    };
    std::vector<Case> cases;

    void SetUp() override
    {
        WindowFixture::SetUp();
        p->Text1->setText(QStringLiteral("Telefónica"));
        p->Pestanas_Click(LowerTabs::Home);
        gDB().exec("INSERT INTO comentarios (codigo, Comentario) VALUES (1, 'nota')");
        cases = {
            {"a list mode", "tolvena", ErrorPlace::ListMode, [this] { p->menu_ENtolvena->trigger(); },
             [this] { return entryCodes().contains(34005); }},
            {"the global categories", "NombreCategorias", ErrorPlace::GlobalCategories,
             [this] { p->menu_categorias_Globales->trigger(); }, [this] { return entryCodes().contains(3); }},
            {"the search", "Codigo_Empresas", ErrorPlace::SearchEnter,
             [this] {
                 p->buscar->setText(QStringLiteral("co"));
                 emit p->buscar->returnPressed();
             },
             [this] { return p->Titul->text() == "Resultados"; }},
            {"the watch-list item", "faboritos", ErrorPlace::WatchAdd, [this] { p->menu_popup_add->trigger(); },
             [] { return gDB().scalar("SELECT COUNT(*) FROM faboritos WHERE Usuario = 5 AND Valor = 1").toInt() == 1; }},
            {"the notes tab", "comentarios", ErrorPlace::NoteLoad,
             [this] {
                 p->Pestanas_Click(LowerTabs::Home);
                 emit p->Pestanas[LowerTabs::Notes]->clicked();
             },
             [this] { return p->Comentario->toPlainText() == "nota"; }},
        };
    }
    // Runs the case with its table renamed away; its failure shows one error
    // box, answered `answer`.
    void actWithTableAway(const Case &c, int answer)
    {
        gDB().exec("ALTER TABLE " + QString::fromLatin1(c.table) + " RENAME TO aparte");
        fake->boxes.clear();
        fake->answers = {answer};
        c.act();
        EXPECT_EQ(fake->boxes.size(), 1u) << c.name;
    }
    static void bringTableBack(const Case &c)
    {
        gDB().exec("ALTER TABLE aparte RENAME TO " + QString::fromLatin1(c.table));
    }
    QByteArray errorLog() const { return bytesOf(folder.file(QStringLiteral("error.txt"))); }
};

TEST_F(WindowFailures, AreReportedAndTheWindowGoesOn)
{
    for (const auto &c : cases) {
        actWithTableAway(c, Msg::Retry);

        bringTableBack(c);
        fake->boxes.clear();
        p->Titul->clear();
        c.act();
        EXPECT_TRUE(fake->boxes.empty()) << c.name;
        EXPECT_TRUE(c.worked()) << c.name;
    }
}

// Ignore silences the place it was chosen at, and that place only: each
// handler's failure is shown and logged under its own code although the one
// before it was ignored, and its own repeat is silenced.
TEST_F(WindowFailures, IgnoreSilencesOnlyThePlaceItWasChosenAt)
{
    for (const auto &c : cases) {
        actWithTableAway(c, Msg::Ignore);
        const QByteArray logged = errorLog();
        EXPECT_TRUE(logged.endsWith("," + QByteArray::number(c.place) + "\r\n")) << c.name << ": " << logged.constData();

        fake->clock = fake->clock.addSecs(1);
        c.act();
        EXPECT_EQ(fake->boxes.size(), 1u) << c.name;
        EXPECT_EQ(errorLog(), logged) << c.name;
        bringTableBack(c);
    }
}

} // namespace
