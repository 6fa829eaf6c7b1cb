/*
 * Opens the operations history modally, routing its portfolio-series rebuild through guarded so
 * errors are reported at the history-portfolio place.
 */
#include "holdings/windows/LinkedWindows.h"

#include "core/SlotGuard.h"
#include "holdings/PortfolioSeries.h"
#include "ledger/windows/HistoryWindow.h"
#include "platform/Services.h"

void showOperationsHistory(QWidget *parent)
{
    HistoryWindow historico(parent);
    historico.rebuildPortfolio = [](int &mode) { guarded(ErrorPlace::HistoryPortfolio, [&] { RebuildPortfolioSeries(mode); }); };
    services().showModal(&historico);
}
