// The main window opens the web download of daily closing prices; while no
// download service is set it opens the file import instead, from which the
// day files or dBASE tables of a folder load the quotes (and whose
// "AUTOMATICA" still leads to the web download).
#include "core/Globals.h"
#include "import/ClosingPriceDownload.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/WebDownloadWindow.h"
#include "main/windows/MainWindow.h"

void MainWindow::mostrarImportinet()
{
    if (!ClosingPriceDownload::anyServiceConfigured()) {
        showFileImport(this);
        return;
    }
    WebDownloadWindow::showModal(g().programFolder);
}
