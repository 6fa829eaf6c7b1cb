// The main window opens the web download of daily closing prices; while no
// download service is set it opens the file import instead, from which the
// day files or dBASE tables of a folder load the quotes (and whose
// "AUTOMATICA" still leads to the web download). The days stored show at
// once when the window closes, from the newest day on unless the user had
// stepped back to an older one; after the user stopped at another program's
// lock they show once that lock lets them, nothing waiting for it.
#include "core/CurrentState.h"
#include "core/Globals.h"
#include "core/LockHeldOff.h"
#include "core/SlotGuard.h"
#include "import/ClosingPriceDownload.h"
#include "import/QuoteDates.h"
#include "import/StoredDays.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/WebDownloadWindow.h"
#include "main/windows/MainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

void MainWindow::mostrarImportinet()
{
    const int stored = StoredDays::count();
    // True when the user stopped at another program's lock: nothing after it
    // waits for that lock again.
    bool stoppedAtLock = false;
    if (!ClosingPriceDownload::anyServiceConfigured()) {
        // Its closing makes the newest stored day the current one.
        stoppedAtLock = showFileImport(this);
    } else {
        // The download leaves the current trading date alone. A user who was
        // on the newest day goes on to the newest day it brought, as after a
        // start; one who stepped back on the quotes board keeps that day.
        const bool onNewestDay = CurrentState::currentDateIsNewest();
        stoppedAtLock = WebDownloadWindow::showModal(g().programFolder);
        if (onNewestDay && StoredDays::count() != stored)
            makeNewestDayCurrent(!stoppedAtLock);
    }
    if (StoredDays::count() == stored)
        return;
    newDaysTimer->stop();
    if (!stoppedAtLock)
        showNewDays();
    else if (!showNewDaysWithoutWaiting())
        newDaysTimer->start();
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

bool MainWindow::showNewDaysWithoutWaiting()
{
    // While another program's exclusive lock keeps the quotes from being
    // read, the list and the chart are not touched at all; should the lock
    // come back halfway, what it kept out is drawn again at the next try.
    LockHeldOff heldOff;
    if (guarded(ErrorPlace::OpenImport, [] { QuoteDates().UltFecha(QDate()); }))
        showNewDays();
    return !heldOff.keptOut();
}

void MainWindow::newDaysTimer_Timer()
{
    if (!g().db) {
        newDaysTimer->stop();
        return;
    }
    // A window over this one is left to the user: the days wait for it too.
    if (QApplication::activeModalWidget())
        return;
    if (showNewDaysWithoutWaiting())
        newDaysTimer->stop();
}
