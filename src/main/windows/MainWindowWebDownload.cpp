// The main window opens the web download of daily closing prices.
#include "core/Globals.h"
#include "import/windows/WebDownloadWindow.h"
#include "main/windows/MainWindow.h"

void MainWindow::mostrarImportinet() { WebDownloadWindow::showModal(g().programFolder); }
