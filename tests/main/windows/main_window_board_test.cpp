// The main window opens the quotes board: one board kept while it hides, so
// a later opening finds it as it was left, a fresh one after its close
// label, and a picked row becomes the current company.
#include "main/windows/RecordingMainWindow.h"

#include "board/windows/QuotesBoardWindow.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QLineEdit>

namespace {

using MainWindowBoard = WindowFixture;

TEST_F(MainWindowBoard, TheBoardHidesKeepsItsStateAndHandsBackACompany)
{
    QuotesBoardWindow *seen = nullptr;
    fake->modalDriver = [&](QWidget *w) {
        seen = qobject_cast<QuotesBoardWindow *>(w);
        ASSERT_NE(seen, nullptr);
        seen->pestana_Click(2);
        clickWidget(seen->Valor[1]);
    };
    ASSERT_EQ(p->Text1->text(), "");
    p->MainWindow::mostrarCotizaciones();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(p->Text1->text(), "Telefónica") << "the one index member quoted on the day";
    EXPECT_EQ(p->calls.filter("chart").size(), 1);

    QuotesBoardWindow *first = seen;
    QString tab;
    fake->modalDriver = [&](QWidget *w) {
        seen = qobject_cast<QuotesBoardWindow *>(w);
        tab = seen->Valores->text();
        clickWidget(seen->cerrar);
    };
    p->MainWindow::mostrarCotizaciones();
    EXPECT_EQ(seen, first) << "the same board, not loaded again";
    EXPECT_EQ(tab, "Ibex");
    EXPECT_EQ(p->findChild<QuotesBoardWindow *>(), nullptr) << "the close label unloads it";

    fake->modalDriver = [&](QWidget *w) {
        tab = qobject_cast<QuotesBoardWindow *>(w)->Valores->text();
        w->hide();
    };
    p->MainWindow::mostrarCotizaciones();
    EXPECT_EQ(tab, "Bolsa") << "loaded afresh";
}

} // namespace
