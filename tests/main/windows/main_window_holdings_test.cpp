// The main window's ways into the holdings: its holdings button opens the
// holdings window, and naming the portfolio in the current-company box
// brings the portfolio series up to date.
#include "holdings/windows/HoldingsWindow.h"
#include "main/windows/RecordingMainWindow.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QTimer>

namespace {

// The recording window with the two holdings hooks left as the program has them.
struct HoldingsHooksWindow : RecordingMainWindow {
    void mostrarTolvena11() override { MainWindow::mostrarTolvena11(); }
    void RebuildPortfolioSeries(int &mode) override { MainWindow::RebuildPortfolioSeries(mode); }
};

struct MainWindowHoldingsTest : ListsFixture {
    std::unique_ptr<HoldingsHooksWindow> p;
    void SetUp() override
    {
        ListsFixture::SetUp();
        p = std::make_unique<HoldingsHooksWindow>();
    }
    void TearDown() override
    {
        p.reset();
        ListsFixture::TearDown();
    }
};

TEST_F(MainWindowHoldingsTest, TheHoldingsButtonShowsTheHoldingsWindowModally)
{
    int holdings = -1;
    fake->modalDriver = [&](QWidget *w) {
        auto *window = qobject_cast<HoldingsWindow *>(w);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), QStringLiteral("tolvena11"));
        holdings = window->holdingCount();
        w->close();
    };
    clickWidget(p->bTolvena[0]);
    EXPECT_EQ(holdings, 4);
}

TEST_F(MainWindowHoldingsTest, NamingThePortfolioWritesItsSeriesWithTheTimerBackOn)
{
    gDB().exec("DELETE FROM bolsa WHERE Valor = 34005");
    gDB().exec("INSERT INTO historico (Usuario, Valor, Cantidad, Fecha_operacion, Total_operacion) "
               "VALUES (5, 1, 10, '2006-01-06', 100)");
    p->Text1->setText(QStringLiteral("TOLVENA Pepe"));
    EXPECT_EQ(gDB().scalar("SELECT count(*) FROM bolsa WHERE Valor = 34005").toInt(), 2);
    EXPECT_DOUBLE_EQ(gDB().scalar("SELECT Ultimo FROM bolsa WHERE Valor = 34005 AND Fecha = '2006-01-09'").toDouble(),
                     0.125);
    EXPECT_TRUE(p->Timer1->isActive());
    EXPECT_EQ(fake->busyDepth, 0);
}

} // namespace
