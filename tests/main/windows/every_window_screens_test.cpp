// Every window and dialog the program opens, as it opens them, on small and
// large screens: each stands wholly on the screen, each frame holds the
// captions it was drawn round, and the ones designed larger than a small
// screen show their texts whole and apart once made smaller for it.
#include "core/Globals.h"
#include "core/windows/AddCompanyDialog.h"
#include "core/windows/MissingDatabaseDialog.h"
#include "core/windows/NewUserDialog.h"
#include "core/windows/PurgeDialog.h"
#include "core/windows/UserDataDialog.h"
#include "holdings/windows/AccessCodePrompt.h"
#include "holdings/windows/HoldingEditor.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/MailImportWindow.h"
#include "import/windows/StatementGrid.h"
#include "import/windows/StatementImportWindow.h"
#include "ledger/windows/BrokersEditor.h"
#include "ledger/windows/BuyDialog.h"
#include "ledger/windows/HistoryWindow.h"
#include "ledger/windows/OperationEditor.h"
#include "ledger/HistoryFixture.h"
#include "ledger/windows/SellDialog.h"
#include "main/windows/AboutBox.h"
#include "support/ShownTexts.h"

#include <QApplication>
#include <QFrame>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct WindowCase {
    const char *name;
    std::function<std::unique_ptr<QWidget>()> open; // made and loaded as the program does
    bool checkTexts; // its texts are checked whole and apart on every screen
};

template <class W> std::unique_ptr<QWidget> loaded()
{
    auto w = std::make_unique<W>();
    w->Form_Load();
    return w;
}

template <class W> std::unique_ptr<QWidget> made() { return std::make_unique<W>(); }

const std::vector<WindowCase> &everyWindow()
{
    static const std::vector<WindowCase> cases = {
        {"StatementImportWindow", loaded<StatementImportWindow>, true},
        {"BrokersEditor", made<BrokersEditor>, true},
        {"HistoryWindow", made<HistoryWindow>, true},
        {"AddCompanyDialog", made<AddCompanyDialog>, true},
        {"FileImportWindow",
         [] {
             auto w = std::make_unique<FileImportWindow>(g().programFolder);
             w->Form_Load();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         true},
        {"MailImportWindow", made<MailImportWindow>, false},
        {"AboutBox", loaded<AboutBox>, false},
        {"BuyDialog", loaded<BuyDialog>, false},
        {"SellDialog", loaded<SellDialog>, false},
        {"OperationEditor", made<OperationEditor>, false},
        {"HoldingEditor", made<HoldingEditor>, false},
        {"PurgeDialog", made<PurgeDialog>, false},
        {"MissingDatabaseDialog", made<MissingDatabaseDialog>, false},
        {"NewUserDialog", made<NewUserDialog>, false},
        {"UserDataDialog", made<UserDataDialog>, false},
        {"AccessCodePrompt", made<AccessCodePrompt>, false},
    };
    return cases;
}

// A user with more operations than the history shows at once, so that its
// rows beyond the first are made after the window was fitted.
class EveryWindowScreens : public HistoryFixture {
protected:
    EveryWindowScreens()
    {
        for (int day = 1; day <= 12; ++day)
            op(day % 2 ? kTef : kLong, QDate(2025, 3, day), day % 3 ? 1500 : -1500, 18.858, day % 3 ? 28287 : -28287,
               day % 2 ? banco : agencia);
    }
};

TEST_F(EveryWindowScreens, EachStandsOnTheScreenAndTheLargeOnesShowTheirTextsWholeAndApart)
{
    // The largest screen first: every window stands there as designed, and
    // what its frames hold there each frame holds on the smaller screens.
    std::map<std::string, std::set<std::string>> framedAsDesigned;
    for (const QSize size : {QSize(1280, 1024), QSize(800, 600), QSize(640, 480)}) {
        const ScreenOfSize screen(size);
        for (const WindowCase &c : everyWindow()) {
            SCOPED_TRACE(testing::Message() << c.name << " on " << size.width() << "x" << size.height());
            std::unique_ptr<QWidget> window = c.open();
            window->show();
            QApplication::processEvents();
            expectOnTheScreen(window.get(), size);
            if (c.checkTexts)
                expectWholeAndApart(window.get());
            const std::set<std::string> framed = framedCaptions(window.get());
            const std::set<std::string> &designed = framedAsDesigned.try_emplace(c.name, framed).first->second;
            for (const std::string &held : designed)
                EXPECT_TRUE(framed.count(held)) << "no longer so: " << held;
            for (const std::string &held : framed)
                EXPECT_TRUE(designed.count(held)) << "not so as designed: " << held;
            if (auto *history = qobject_cast<HistoryWindow *>(window.get())) {
                EXPECT_EQ(history->rowCount(), 12) << "the history's rows were not all checked";
            }
        }
    }
}

// The statement's rows, added while a listing is read, stand one under the
// other at the window's scale, inside the frame that grows with them, and
// their texts whole and apart.
TEST_F(EveryWindowScreens, TheStatementRowsTakeTheScaleOfTheWindowMadeSmaller)
{
    for (const QSize size : {QSize(640, 480), QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const ScreenOfSize screen(size);
        StatementImportWindow w;
        w.Form_Load();
        w.show();
        for (int r = 0; r < 4; ++r)
            w.grid->setRow(r, {QStringLiteral("03-03-2025"), QStringLiteral("Compra"), QStringLiteral("150"),
                               QStringLiteral("18,858"), QStringLiteral("2.828,70"), QStringLiteral("2.835,12")});
        expectOnTheScreen(&w, size);
        expectWholeAndApart(&w);
        const QRect frame = w.grid->Shape1->geometry();
        for (int c = 0; c < StatementGrid::kColumns; ++c) {
            const auto column = StatementGrid::Column(c);
            for (int r = 1; r < 4; ++r) {
                SCOPED_TRACE(testing::Message() << "column " << c << " row " << r);
                const QRect above = w.grid->box(column, r - 1)->geometry();
                const QRect box = w.grid->box(column, r)->geometry();
                EXPECT_EQ(box.x(), above.x());
                EXPECT_EQ(box.width(), above.width());
                // A pixel more or less where the scale falls between pixels.
                EXPECT_NEAR(box.height(), above.height(), 1);
                EXPECT_NEAR(box.y(), above.y() + above.height(), 1) << "rows one under the other";
                EXPECT_EQ(w.grid->box(column, r)->font(), w.grid->box(column, r - 1)->font());
                EXPECT_TRUE(frame.contains(box)) << "the frame holds the row";
            }
        }
        EXPECT_LE(frame.bottom() - w.grid->box(StatementGrid::Fecha, 3)->geometry().bottom(),
                  w.grid->box(StatementGrid::Fecha, 0)->height())
            << "the frame grows with its rows";
    }
}

// In the file import window "Configurar" and "Comprobar" stand side by side:
// their captions are whole with room between them, and a click on either
// reaches that one alone.
TEST_F(EveryWindowScreens, TheFileImportMenuEntriesStandApartAndTakeTheirOwnClicks)
{
    for (const QSize size : {QSize(640, 480), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const ScreenOfSize screen(size);
        FileImportWindow w(g().programFolder);
        w.Form_Load();
        w.show();
        const std::vector<ShownText> texts = shownTexts(&w);
        const auto drawnOf = [&texts](const QWidget *control) {
            const auto t = std::find_if(texts.begin(), texts.end(), [control](const ShownText &s) { return s.control == control; });
            return t == texts.end() ? QRect() : t->drawn;
        };
        const QRect configurar = drawnOf(w.Label9);
        const QRect comprobar = drawnOf(w.Label8);
        ASSERT_FALSE(configurar.isNull());
        ASSERT_FALSE(comprobar.isNull());
        EXPECT_LT(configurar.right() + 1, comprobar.left()) << "the captions touch";
        EXPECT_LE(w.Label9->geometry().right(), w.Label8->geometry().left() - 1) << "the entries overlap";
        expectEachEntryTakesItsOwnClicks(&w, {w.Label9, w.Label8});
    }
}

} // namespace
