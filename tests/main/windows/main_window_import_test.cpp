// The main window after an import of closing prices: the days stored show at
// once in the chart, its figures and the list on screen, and a download
// carries a user who was on the newest day on to the newest day it brought.
#include "main/windows/RecordingMainWindow.h"

#include "board/windows/QuotesBoardWindow.h"
#include "core/windows/PurgeDialog.h"
#include "holdings/windows/HoldingsWindow.h"
#include "import/ClosingPriceDownload.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/WebDownloadWindow.h"
#include "platform/HttpDownload.h"
#include "platform/Settings.h"
#include "support/FileBytes.h"
#include "support/LocalHttpServer.h"
#include "support/LocalPop3Server.h"
#include "support/ModalInput.h"
#include "support/WidgetInput.h"
#include "platform/TextFile.h"
#include "widgets/LabelButton.h"
#include "../../import/OtherCopy.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace {

// The main window with its own import window.
struct ImportingMainWindow : RecordingMainWindow {
    void mostrarImportinet() override { MainWindow::mostrarImportinet(); }
};

struct MainWindowImport : WindowFixture {
    ImportingMainWindow w;
    QString datos;

    void SetUp() override
    {
        WindowFixture::SetUp();
        datos = folder.file(QStringLiteral("datos"));
        QDir().mkpath(datos);
        // The file import takes the folder typed into it and closes.
        fake->modalDriver = [this](QWidget *window) {
            auto *import = qobject_cast<FileImportWindow *>(window);
            ASSERT_NE(import, nullptr);
            import->Text1->setText(datos);
            import->Aceptar1_Click();
        };
    }
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < w.List1->count(); ++i)
            texts << w.List1->item(i)->text();
        return texts;
    }
};

TEST_F(MainWindowImport, ImportedDaysRedrawTheCompanyAndTheListShown)
{
    w.Text1->setText(QStringLiteral("Telefónica"));
    w.faboritos();
    ASSERT_EQ(entries(), QStringList({"TELEFONICA  (12,5)", "ÑANDU  (10,04)"}));

    // A folder without new days stores nothing, and nothing is drawn again.
    w.calls.clear();
    clickWidget(w.boton_Importar[1]);
    EXPECT_TRUE(w.calls.isEmpty()) << w.calls.join(QLatin1Char(',')).toStdString();

    writeBytes(datos + QStringLiteral("/d.txt"), "10/01/2006\r\nTEF,12.5,14,12,100,14,12,1\r\n");
    clickWidget(w.boton_Importar[1]);
    EXPECT_EQ(w.calls.filter(QStringLiteral("chart")), QStringList({"chart Telefónica"}));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("Telefónica"));
    EXPECT_EQ(w.Titul->text(), QStringLiteral("En Seguimiento"));
    EXPECT_EQ(entries(), QStringList({"TELEFONICA  (14)"})) << "the watch list of the new current day";
}

// The list names each company by its short name, looked up by code in the
// shared company list: a company an import creates shows under its name at
// once, and after a purge merged a company away and the next import gave its
// code to a new one, the code names the new company.
TEST_F(MainWindowImport, CompaniesCreatedOrMergedAwayShowUnderTheirNamesInTheList)
{
    w.todos();
    ASSERT_EQ(entries(), QStringList({"  (SNC)", "BANCO100  (B10)", "TELEFONICA  (TEF)", "ÑANDU  (NAN)"}));

    writeBytes(datos + QStringLiteral("/d.txt"), "10/01/2006\r\nTEF,12.5,14,12,100,14,12,1\r\nNUEVA,1,2,3,4,5,6,7\r\n");
    clickWidget(w.boton_Importar[1]);
    ASSERT_EQ(gDB().scalar(QStringLiteral("SELECT Codigo FROM Codigo_Empresas WHERE NOMBRE = 'NUEVA'")).toInt(), 10);
    EXPECT_EQ(entries(), QStringList({"NUEVA  ()", "TELEFONICA  (TEF)"}));

    // NUEVA shares ÑANDU's ticker: the purge merges it into ÑANDU.
    gDB().exec(QStringLiteral("UPDATE Codigo_Empresas SET ABREVIATURA3 = 'NAN' WHERE Codigo = 10"));
    fake->modalDriver = [this](QWidget *window) {
        auto *purge = qobject_cast<PurgeDialog *>(window);
        ASSERT_NE(purge, nullptr);
        clickWidget(purge->Depurar);
        window->close();
    };
    clickWidget(w.CorregirCotizaciones);
    ASSERT_TRUE(gDB().scalar(QStringLiteral("SELECT 1 FROM Codigo_Empresas WHERE Codigo = 10")).isNull());
    w.todos();
    EXPECT_EQ(entries(), QStringList({"TELEFONICA  (TEF)", "ÑANDU  (NAN)"}));

    fake->modalDriver = [this](QWidget *window) {
        auto *import = qobject_cast<FileImportWindow *>(window);
        ASSERT_NE(import, nullptr);
        import->Text1->setText(datos);
        import->Aceptar1_Click();
    };
    writeBytes(datos + QStringLiteral("/d.txt"), "11/01/2006\r\nTEF,12.5,14,12,100,14,12,1\r\nOTRA,1,2,3,4,5,6,7\r\n");
    clickWidget(w.boton_Importar[1]);
    ASSERT_EQ(gDB().scalar(QStringLiteral("SELECT Codigo FROM Codigo_Empresas WHERE NOMBRE = 'OTRA'")).toInt(), 10);
    EXPECT_EQ(entries(), QStringList({"OTRA  ()", "TELEFONICA  (TEF)"}));
    EXPECT_EQ(CompanyAbbrev11(10), QStringLiteral("OTRA"));
    EXPECT_TRUE(fake->boxes.empty());
}

// The main window with its own download, quotes board and holdings window.
struct DownloadingMainWindow : ImportingMainWindow {
    void mostrarCotizaciones() override { MainWindow::mostrarCotizaciones(); }
    void mostrarTolvena11() override { MainWindow::mostrarTolvena11(); }
};

TEST_F(ListsFixture, ADownloadFromTheMainWindowMovesOnToItsNewestDayUnlessTheBoardSteppedBack)
{
    // The newest stored day, 9 January, holds one company of the list; the
    // services deliver the 10th, which holds five.
    gDB().exec("DELETE FROM bolsa WHERE Fecha = '2006-01-09' AND Valor NOT IN (1, 34005)");
    fake->clock = QDateTime(QDate(2006, 1, 11), QTime(9, 0));
    LocalHttpServer server;
    server.serve(QStringLiteral("/cierres/060110.txt"), "TEF,20060110,12,13,12,12.75,1000\n"
                                                        "NAN,20060110,10,11,10,10.5,100\n"
                                                        "B10,20060110,13,14,13,13.5,100\n"
                                                        "HNR,20060110,5,6,5,5.5,100\n"
                                                        "LOR,20060110,5,5,4,4.5,100\n");
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    Settings::setValue(ClosingPriceDownload::serviceKey(1), server.url(QStringLiteral("/cierres/")));

    const struct Case {
        const char *user;
        bool stepBack;      // on the quotes board, one day back before the download
        const char *date;   // the current trading date after it
        QStringList todos;  // what "Todos" lists then
    } cases[] = {
        {"stays on the newest day", false, "10/01/2006",
         {"BANCO100  (B10)", "HIERRO  (HNR)", "L'OREAL  (LOR)", "TELEFONICA  (TEF)", "ÑANDU  (NAN)"}},
        {"steps back to the 6th", true, "06/01/2006", {"HIERRO  (HNR)", "L'OREAL  (LOR)", "TELEFONICA  (TEF)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        gDB().exec("DELETE FROM bolsa WHERE Fecha = '2006-01-10'");
        gDB().exec("UPDATE Usuario_actual SET fecha_Actual = '2006-01-09'");
        DownloadingMainWindow w;
        QString holdingsDate;
        bool downloaded = false;
        fake->modalDriver = [&](QWidget *window) {
            if (auto *board = qobject_cast<QuotesBoardWindow *>(window)) {
                clickWidget(board->Command1);
                for (int tick = 0; tick < 9; ++tick)
                    board->Timer1_Timer();
                board->hide();
            } else if (auto *holdings = qobject_cast<HoldingsWindow *>(window)) {
                holdingsDate = holdings->Fecha->text();
                window->close();
            } else {
                ADD_FAILURE() << "unexpected window " << window->objectName().toStdString();
                window->close();
            }
        };
        w.todos();
        ASSERT_EQ(w.List1->count(), 1);
        if (c.stepBack)
            clickWidget(w.boton_cotizaciones[1]);

        // The download window as the user meets it: shown modally, its run
        // under way at once, closed with its button once the run is over.
        fake->realModal = true;
        whenShown(QStringLiteral("Importinet"), [&](QWidget *window) {
            auto *download = static_cast<WebDownloadWindow *>(window);
            ASSERT_TRUE(runEventsUntil([&] { return download->Ok->count() > 0 && !download->isRunning(); }));
            downloaded = download->Ok->count() == 1;
            userClick(download->Command1);
        });
        clickWidget(w.boton_Importar[1]);
        fake->realModal = false;
        EXPECT_TRUE(downloaded);
        QStringList listed;
        for (int i = 0; i < w.List1->count(); ++i)
            listed << w.List1->item(i)->text();
        listed.sort();
        QStringList expected = c.todos;
        expected.sort();
        EXPECT_EQ(listed, expected);
        clickWidget(w.bTolvena[0]);
        EXPECT_EQ(holdingsDate, QString::fromLatin1(c.date));
    }
    EXPECT_TRUE(fake->boxes.empty());
}

} // namespace

namespace {

const QString kLockedOut = QStringLiteral("La base de datos está bloqueada por otra operación. Inténtelo de nuevo.");

// The main window's import as the user meets it while another program takes
// an exclusive lock (which keeps readers out too) once some days are stored,
// and the user stops there.
struct MainWindowLockedImport : private ShortLockWait, MainWindowImport {
    std::optional<OtherCopy> other;
    // The program's waits for the lock once the import window has closed:
    // watched from the box that tells the current day was not written.
    std::optional<WaitWatch> afterTheStop;

    void TearDown() override
    {
        // Before the program's database closes.
        afterTheStop.reset();
        if (other)
            other->release();
        MainWindowImport::TearDown();
    }
    void takeTheLock()
    {
        if (!other)
            other.emplace(folder.databasePath(), OtherCopy::Mode::KeepsIt, OtherCopy::Lock::Exclusive);
    }
    // Watches the waits once the box that tells the current day shows.
    void watchFromTheDateBox()
    {
        fake->onBox = [this](const FakeServices::Box &box) {
            if (box.prompt.startsWith(QStringLiteral("No se ha podido poner")) && other && !afterTheStop)
                afterTheStop.emplace(gDB(), *other, *fake, WaitWatch::Wait::RunsOut);
        };
    }
    QStringList prompts()
    {
        QStringList out;
        for (const FakeServices::Box &box : fake->boxes)
            out << box.prompt;
        return out;
    }
    QStringList errorLog() const
    {
        QStringList logged;
        readTextLines(folder.file(QStringLiteral("error.txt")), &logged);
        return logged;
    }

    // After the stop nothing waited for the lock, no box that could end the
    // program showed, and the window showing quotes was left as it stood
    // (`listed`); it shows the new days at the first try of its timer once
    // the lock has gone, and not before: the list of `newDay`, made current
    // meanwhile, is `listedThen`.
    void expectTheNewDaysShownOnceTheLockHasGone(const QStringList &listed, const char *newDay,
                                                 const QStringList &listedThen)
    {
        ASSERT_TRUE(other);
        EXPECT_EQ(other->failure(), QString());
        EXPECT_TRUE(fake->exits.empty());
        for (const FakeServices::Box &box : fake->boxes)
            EXPECT_FALSE(box.prompt.startsWith(QLatin1Char(' ') + kLockedOut)) << "the error box at a place of the main window";
        ASSERT_TRUE(afterTheStop) << prompts().join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_EQ(afterTheStop->waits, 0);
        EXPECT_EQ(w.calls.filter(QStringLiteral("chart")), QStringList()) << "nothing drawn under the lock";
        EXPECT_EQ(entries(), listed);
        EXPECT_TRUE(w.newDaysTimer->isActive());

        // A try while the lock holds changes nothing and waits for nothing.
        const size_t boxes = fake->boxes.size();
        w.newDaysTimer_Timer();
        EXPECT_EQ(afterTheStop->waits, 0);
        EXPECT_EQ(fake->boxes.size(), boxes);
        EXPECT_EQ(w.calls.filter(QStringLiteral("chart")), QStringList());
        EXPECT_TRUE(w.newDaysTimer->isActive());

        afterTheStop.reset();
        other->release();
        // The other program wrote a current day of its own as it ended.
        gDB().exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = ?"), {QString::fromLatin1(newDay)});
        w.newDaysTimer_Timer();
        EXPECT_EQ(w.calls.filter(QStringLiteral("chart")), QStringList({"chart Telefónica"}));
        EXPECT_EQ(entries(), listedThen);
        EXPECT_FALSE(w.newDaysTimer->isActive());
        EXPECT_EQ(fake->boxes.size(), boxes);
    }
};

} // namespace

// The folder import: the lock's box, Cancelar; the summary, Cancelar. The
// day that closing the import window cannot make current is named, and
// error.txt keeps the summary of the days.
TEST_F(MainWindowLockedImport, AfterAStopAtAnExclusiveLockTheFolderImportLeavesTheNewDaysUntilTheLockHasGone)
{
    w.Text1->setText(QStringLiteral("Telefónica"));
    w.faboritos();
    const QStringList listed = entries();
    ASSERT_FALSE(listed.isEmpty());
    for (int d = 10; d <= 13; ++d)
        writeBytes(datos + QStringLiteral("/%1.txt").arg(d),
                   QStringLiteral("%1/01/2006\r\nTEF,12.5,14,12,100,14,12,1\r\n").arg(d).toLatin1());
    fake->modalDriver = [this](QWidget *window) {
        auto *import = qobject_cast<FileImportWindow *>(window);
        ASSERT_NE(import, nullptr);
        import->Text1->setText(datos);
        // The lock is taken as the third day shows, two days stored.
        int shown = 0;
        QObject::connect(import->Text1, &QLineEdit::textChanged, import, [this, shown]() mutable {
            if (++shown == 3)
                takeTheLock();
        });
        clickWidget(import->Aceptar1);
    };
    fake->answers = {Msg::Cancel, Msg::Cancel};
    watchFromTheDateBox();
    w.calls.clear();
    clickWidget(w.boton_Importar[1]);

    const QStringList told = prompts();
    ASSERT_EQ(told.size(), 3) << told.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("no se ha podido guardar el día 12/01/2006"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("No se han podido guardar 2 días:"))) << told[1].toStdString();
    EXPECT_EQ(told[2], QStringLiteral("No se ha podido poner el día 11/01/2006 como día actual: ") + kLockedOut +
                           QStringLiteral("\r\nEl día actual sigue siendo el de antes."));
    const QStringList logged = errorLog();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("No se han podido guardar 2 días:"))) << logged[0].toStdString();
    expectTheNewDaysShownOnceTheLockHasGone(listed, "2006-01-11", {"TELEFONICA  (14)"});
    EXPECT_EQ(errorLog(), logged);
}

// The web download: the lock's box at the second day, and CANCELAR while it
// shows. The newest day it stored is named, and txt keeps no file of the run.
TEST_F(MainWindowLockedImport, AfterAStopAtAnExclusiveLockTheWebDownloadLeavesTheNewDaysUntilTheLockHasGone)
{
    fake->clock = QDateTime(QDate(2006, 1, 12), QTime(9, 0));
    LocalHttpServer server;
    server.serve(QStringLiteral("/cierres/060110.txt"), "TEF,20060110,12,13,12,12.75,1000\n");
    server.serve(QStringLiteral("/cierres/060111.txt"), "TEF,20060111,12,13,12,12.5,1000\n");
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    Settings::setValue(ClosingPriceDownload::serviceKey(1), server.url(QStringLiteral("/cierres/")));
    w.Text1->setText(QStringLiteral("Telefónica"));
    w.faboritos();
    const QStringList listed = entries();
    fake->modalDriver = [this](QWidget *window) {
        auto *download = qobject_cast<WebDownloadWindow *>(window);
        ASSERT_NE(download, nullptr);
        // The lock is taken once the first day is stored.
        QObject::connect(download->Ok->model(), &QAbstractItemModel::rowsInserted, download, [this] { takeTheLock(); });
        fake->onBox = [this, download](const FakeServices::Box &) {
            clickWidget(download->Command1);
            watchFromTheDateBox();
        };
        fake->answers = {Msg::Ignore};
        // The run that the window's showing queued.
        QCoreApplication::sendPostedEvents(download, QEvent::MetaCall);
        EXPECT_TRUE(download->isHidden());
        ASSERT_EQ(download->Ok->count(), 1);
        EXPECT_EQ(download->Ok->item(0)->text(), QStringLiteral("10/01/2006"));
    };
    w.calls.clear();
    clickWidget(w.boton_Importar[1]);

    const QStringList told = prompts();
    ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(told[0], QStringLiteral(" 11/01/2006: ") + kLockedOut);
    EXPECT_EQ(told[1], QStringLiteral("No se ha podido poner el día 10/01/2006 como día actual: ") + kLockedOut +
                           QStringLiteral("\r\nEl día actual sigue siendo el de antes."));
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("txt"))).entryList(QDir::Files).isEmpty());
    const QStringList logged = errorLog();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("11/01/2006: ") + kLockedOut)) << logged[0].toStdString();
    expectTheNewDaysShownOnceTheLockHasGone(listed, "2006-01-10", {"TELEFONICA  (12,75)"});
    EXPECT_EQ(errorLog(), logged);
}
