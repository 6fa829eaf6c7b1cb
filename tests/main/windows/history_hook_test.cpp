// The main window's way into the operations history window.
#include "main/windows/RecordingMainWindow.h"

#include "ledger/windows/HistoryWindow.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

namespace {

using HistoryHook = WindowFixture;

// The driver stands in for the modal loop: it records the shown window's object name, clicks
// Command1[1] on it and closes it, so mostrarHistorico returns.
TEST_F(HistoryHook, TheHistoryOpensModallyAndItsSeriesButtonRebuildsTheWholeSeries)
{
    fake->modalDriver = [this](QWidget *w) {
        modals << w->objectName();
        auto *history = qobject_cast<HistoryWindow *>(w);
        ASSERT_NE(history, nullptr);
        clickWidget(history->Command1[1]);
        history->close();
    };
    // Cleared so that only the click's own "rebuild 0" is counted.
    p->calls.clear();
    p->MainWindow::mostrarHistorico();
    EXPECT_EQ(modals, QStringList{QStringLiteral("Historico")});
    EXPECT_EQ(p->calls.count(QStringLiteral("rebuild 0")), 1);
}

} // namespace
