// Windows and procedures of the main window that other parts of the program
// bring: the holdings window, the quotes board, the operations history, the
// news, the operations summary, the trade markers and the portfolio series.
// The holdings window and the portfolio series are here; until the others
// come, each is a named place that does nothing.
#include "main/windows/MainWindow.h"

#include "core/SlotGuard.h"
#include "holdings/PortfolioSeries.h"
#include "holdings/windows/HoldingsWindow.h"

void MainWindow::mostrarTolvena11()
{
    HoldingsWindow window;
    mostrarModal(&window);
}
void MainWindow::mostrarCotizaciones() {}
void MainWindow::mostrarHistorico() {}
void MainWindow::Yahoo_Click() {}
void MainWindow::VerOperaciones(qint64) {}
void MainWindow::QuitarVerOperaciones() {}
void MainWindow::RebuildPortfolioSeries(int &mode)
{
    guarded([&] { ::RebuildPortfolioSeries(mode); });
}
