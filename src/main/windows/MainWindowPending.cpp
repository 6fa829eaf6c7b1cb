// Windows and procedures of the main window that other parts of the program
// bring: the holdings window, the quotes board, the operations history, the
// news and the portfolio series (the news are in MainWindowNews.cpp; the
// operations summary and the trade markers in MainWindowOperations.cpp).
#include "main/windows/MainWindow.h"

#include "board/windows/QuotesBoardWindow.h"
#include "core/SlotGuard.h"
#include "holdings/PortfolioSeries.h"
#include "holdings/windows/HoldingsWindow.h"
#include "ledger/windows/HistoryWindow.h"

void MainWindow::mostrarTolvena11()
{
    HoldingsWindow window;
    mostrarModal(&window);
}

// The board is loaded once and kept while it hides; its close label
// unloads it, and the next opening loads a fresh one.
void MainWindow::mostrarCotizaciones()
{
    auto *board = findChild<QuotesBoardWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!board) {
        board = new QuotesBoardWindow(this);
        board->Form_Load();
    }
    mostrarModal(board);
    if (board->unloaded())
        delete board;
}

void MainWindow::mostrarHistorico()
{
    HistoryWindow historico(this);
    historico.rebuildPortfolio = [this](int &mode) { RebuildPortfolioSeries(mode); };
    mostrarModal(&historico);
}
void MainWindow::RebuildPortfolioSeries(int &mode)
{
    guarded(ErrorPlace::HistoryPortfolio, [&] { ::RebuildPortfolioSeries(mode); });
}
