// The main window opens the web download of daily closing prices; while no
// download service is set it opens the file import instead, from which the
// day files or dBASE tables of a folder load the quotes (and whose
// "AUTOMATICA" still leads to the web download). The days stored show at
// once when the window closes, from the newest day on unless the user had
// stepped back to an older one.
#include "core/CurrentState.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "import/ClosingPriceDownload.h"
#include "import/StoredDays.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/WebDownloadWindow.h"
#include "main/windows/MainWindow.h"

#include <QLineEdit>

void MainWindow::mostrarImportinet()
{
    const int stored = StoredDays::count();
    if (!ClosingPriceDownload::anyServiceConfigured()) {
        // Its closing makes the newest stored day the current one.
        showFileImport(this);
    } else {
        // The download leaves the current trading date alone. A user who was
        // on the newest day goes on to the newest day it brought, as after a
        // start; one who stepped back on the quotes board keeps that day.
        const bool onNewestDay = CurrentState::currentDateIsNewest();
        WebDownloadWindow::showModal(g().programFolder);
        if (onNewestDay && StoredDays::count() != stored)
            guarded(ErrorPlace::OpenImport, [] { CurrentState::setNewestTradingDateCurrent(); });
    }
    if (StoredDays::count() != stored)
        showNewDays();
}

void MainWindow::showNewDays()
{
    // The list shown is filled again (a search's results or a category are
    // left as they are), and the current company is charted again as when
    // it is picked, figures and portfolio series included.
    if (listaMostrada_)
        showListMode(*listaMostrada_);
    if (!Text1->text().isEmpty())
        Text1_Change();
}
