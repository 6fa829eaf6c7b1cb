// The start-up on an empty quotes table: the web download fetches and
// imports the days from a local server, the newest of them becomes the
// current trading date, and the start goes on to the login.
#include "platform/HttpDownload.h"
#include "core/Globals.h"
#include "core/windows/LoginWindow.h"
#include "import/ClosingPriceDownload.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/WebDownloadWindow.h"
#include "main/windows/MainWindow.h"
#include "platform/Settings.h"
#include "support/FakeServices.h"
#include "support/FileBytes.h"
#include "support/LocalHttpServer.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(StartupDownload, AnEmptyDatabaseIsFilledFromTheServicesBeforeTheLogin)
{
    // Both tests reset the shared globals at the start and again at the end, so no state carries
    // from one test to the next.
    Globals::reset();
    FakeServices::Scope fake;
    TestProgramFolder folder;
    g().programFolder = folder.path();
    folder.db()->exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                                     "(1, 'TELEFONICA', 'TELEFONICA', 'TEF'), (2, 'BANCO SANTANDER', 'SANTANDER', 'SAN')"));
    // The seeding connection is closed so that Form_Load opens the database file itself.
    folder.closeDatabase();

    // The list of an empty database starts on 1 January 2000; today is the 4th.
    fake->clock = QDateTime(QDate(2000, 1, 4), QTime(9, 0));
    LocalHttpServer server;
    // No file is served for the 2nd, so that day's request fails. Row count: two rows from the 3rd
    // plus one from the 1st gives the 3 rows in bolsa checked below.
    server.serve(QStringLiteral("/cierres/000103.txt"), "TEF,20000103,10,11,10,10.5,2000\nSAN,20000103,12,13,11,12.5,300\n");
    server.serve(QStringLiteral("/cierres/000101.txt"), "TEF,20000101,9,9,9,9,1\n");
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    // Service 1 points at the server's /cierres/ folder, and each day's file name is requested
    // under it.
    Settings::setValue(ClosingPriceDownload::serviceKey(1), server.url(QStringLiteral("/cierres/")));

    QStringList imported, failed;
    bool loginShown = false;
    // The fake runs this in place of each modal show. It copies the download window's Ok and fallo
    // lists, then clicks Command1 to close it. Any other window is closed, and the login is also
    // noted.
    fake->modalDriver = [&](QWidget *window) {
        if (auto *download = qobject_cast<WebDownloadWindow *>(window)) {
            // The window's load handler, and so its run, starts once it is shown.
            QCoreApplication::sendPostedEvents(download, QEvent::MetaCall);
            for (int i = 0; i < download->Ok->count(); ++i)
                imported << download->Ok->item(i)->text();
            for (int i = 0; i < download->fallo->count(); ++i)
                failed << download->fallo->item(i)->text();
            download->Command1->click();
        } else if (qobject_cast<LoginWindow *>(window)) {
            loginShown = true;
            window->close();
        } else {
            window->close();
        }
    };

    MainWindow p;
    // On the empty bolsa table, Form_Load runs the download first. It then takes the newest
    // imported day as the current trading date.
    p.Form_Load();
    EXPECT_EQ(server.requests, QStringList({QStringLiteral("/cierres/000101.txt"), QStringLiteral("/cierres/000102.txt"),
                                            QStringLiteral("/cierres/000103.txt")}));
    EXPECT_EQ(imported, QStringList({QStringLiteral("01/01/2000"), QStringLiteral("03/01/2000")}));
    EXPECT_EQ(failed, QStringList{QStringLiteral("02/01/2000")});
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 3);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT fecha_Actual FROM Usuario_actual")).toString(), QStringLiteral("2000-01-03"));
    // The failed day appears only in the fallo list, and no message box is raised.
    EXPECT_TRUE(fake->boxes.empty());

    // The login is shown only on activation, not during Form_Load.
    p.Form_Activate();
    EXPECT_TRUE(loginShown);
    Globals::reset();
}

TEST(StartupDownload, WithoutADownloadServiceANewInstallStartsOnTheFileImport)
{
    Globals::reset();
    FakeServices::Scope fake;
    TestProgramFolder folder;
    g().programFolder = folder.path();
    folder.db()->exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                                     "(1, 'TELEFONICA', 'TELEFONICA', 'TEF')"));
    folder.closeDatabase();
    // With every service's address empty, the start offers the file import instead of the web
    // download.
    for (int service = 1; service <= ClosingPriceDownload::ServiceCount; ++service)
        Settings::setValue(ClosingPriceDownload::serviceKey(service), QString());
    // Each file begins with its date line, followed by one TEF row. The two files give two rows,
    // and the newest date, 3 January 2006, becomes current.
    writeBytes(folder.file(QStringLiteral("02.txt")), "02/01/2006\r\nTEF,10,10.5,5,2000,11,10,21\r\n");
    writeBytes(folder.file(QStringLiteral("03.txt")), "03/01/2006\r\nTEF,10.5,11,4.76,1000,11,10.5,11\r\n");

    QStringList shown;
    fake->modalDriver = [&](QWidget *window) {
        shown << window->objectName();
        if (auto *files = qobject_cast<FileImportWindow *>(window)) {
            // The import window reads its files from the program folder, which holds both .txt
            // files.
            files->Text1->setText(folder.path());
            files->Aceptar1_Click();
        } else {
            window->close();
        }
    };

    MainWindow p;
    p.Form_Load();
    // Only the import window, with objectName "Importar", was shown. No download window appeared,
    // and no login either, since Form_Activate is not called.
    EXPECT_EQ(shown, QStringList({QStringLiteral("Importar")}));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 2);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT fecha_Actual FROM Usuario_actual")).toString(), QStringLiteral("2006-01-03"));
    EXPECT_TRUE(fake->boxes.empty());
    Globals::reset();
}

} // namespace
