// The web download window against local HTTP servers: what it asks for, in
// which order, where the days end up and what it says.
#include "core/CompanyLookup.h"
#include "core/ErrorPlaces.h"
#include "core/windows/AddCompanyDialog.h"
#include "import/ClosingPriceDownload.h"
#include "import/StoredDays.h"
#include "import/windows/WebDownloadWindow.h"
#include "platform/HttpDownload.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "support/FileSafety.h"
#include "support/LocalHttpServer.h"
#include "support/LocalTlsFront.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"
#include "support/SilentNameServer.h"
#include "support/WidgetInput.h"
#include "widgets/LineShape.h"
#include "../OtherCopy.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString kFinished = QStringLiteral(" I m p o r t a c i ó n    F i n a l i z a d a.");
const QString kNothingDelivered = QStringLiteral(" N o   s e   e n c u e n t r a n    d a t o s    n u e v o s.");
const QString kImportingStatus = QStringLiteral(" I m p o r t a n d o    D a t o s ...");
const QString kNothingListed = QStringLiteral(" N o   s e   e n c u e n t r a n   d a t o s   n u e v o s");
const QString kConnecting = QStringLiteral(" E s t a b l e c i e n d o     C o n e x i ó n . . .");
const QString kNoService = QStringLiteral(
    " No hay ningún servicio de descarga configurado: indique download/service1, download/service2 o "
    "download/service3 en tolvena.ini.");

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QByteArray dayFile(const char *yyyymmdd)
{
    return QByteArray("TEF,") + yyyymmdd + ",10,11,10,10.5,2000\r\nSAN," + yyyymmdd + ",12,13,11,12.5,300\r\n";
}

// Runs the load handler that showModal queued for once the window is shown.
void runQueuedLoad(QWidget *window) { QCoreApplication::sendPostedEvents(window, QEvent::MetaCall); }

class ImportinetTest : public ProgramFixture {
protected:
    ImportinetTest()
    {
        gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                                  "(1, 'TELEFONICA', 'TELEFONICA', 'TEF'), (2, 'BANCO SANTANDER', 'SANTANDER', 'SAN')"));
        OpenCompanies();
        fake->clock = QDateTime(QDate(2006, 1, 12), QTime(9, 0));
        // Long enough for a loaded machine: the tests of a service that
        // stays silent make it short.
        Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
        Settings::setValue(ClosingPriceDownload::serviceKey(1), first.url(QStringLiteral("/one/cierres/")));
        Settings::setValue(ClosingPriceDownload::serviceKey(2), second.url(QStringLiteral("/two/BM")));
        Settings::setValue(ClosingPriceDownload::serviceKey(3), third.url(QStringLiteral("/three/cierres/")));
    }

    void storeDay(const QDate &day)
    {
        gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (1, ?, 10)"), {day});
    }
    int rowsOf(const QDate &day)
    {
        return gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa WHERE Fecha = ?"), {day}).toInt();
    }
    QStringList txtFiles() const { return QDir(folder.file(QStringLiteral("txt"))).entryList(QDir::Files); }
    // Every "Añadir Empresa" dialog is cancelled; `asked` gets the ticker each
    // was opened for.
    void declineNewCompanies(QStringList &asked)
    {
        fake->modalDriver = [&asked](QWidget *window) {
            auto *dialog = qobject_cast<AddCompanyDialog *>(window);
            ASSERT_NE(dialog, nullptr);
            asked << dialog->ABREVIATURA3->text();
            dialog->Cancelar_Click();
        };
    }

    LocalHttpServer first, second, third;
};

// Service 1 knows nothing, service 2 serves every day: the days are asked for
// in order, each first of service 1, and the present day is refused.
TEST_F(ImportinetTest, SecondServiceServesWhenTheFirstFails)
{
    storeDay(QDate(2006, 1, 9));
    second.serve(QStringLiteral("/two/BM20060109.txt"), dayFile("20060109"));
    second.serve(QStringLiteral("/two/BM20060110.txt"), dayFile("20060110"));
    second.serve(QStringLiteral("/two/BM20060111.txt"), dayFile("20060111"));

    WebDownloadWindow w(folder.path());
    w.Form_Load();

    EXPECT_EQ(first.requests, QStringList({QStringLiteral("/one/cierres/060109.txt"),
                                           QStringLiteral("/one/cierres/060110.txt"),
                                           QStringLiteral("/one/cierres/060111.txt")}));
    EXPECT_EQ(second.requests, QStringList({QStringLiteral("/two/BM20060109.txt"),
                                            QStringLiteral("/two/BM20060110.txt"),
                                            QStringLiteral("/two/BM20060111.txt")}));
    EXPECT_TRUE(third.requests.isEmpty());

    EXPECT_EQ(w.FechaIn->text(), QStringLiteral("09/01/2006"));
    EXPECT_EQ(w.FechaFin->text(), QStringLiteral("12/01/2006"));
    EXPECT_EQ(texts(w.List1), QStringList({QStringLiteral("09/01/2006"), QStringLiteral("10/01/2006"),
                                           QStringLiteral("11/01/2006")}));
    EXPECT_EQ(texts(w.Ok), QStringList({QStringLiteral("10/01/2006"), QStringLiteral("11/01/2006")}));
    EXPECT_EQ(texts(w.fallo), QStringList{QStringLiteral("09/01/2006")});
    EXPECT_EQ(w.site->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Label1->text(), kFinished);
    EXPECT_EQ(w.DIA->text(), QString());
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Aceptar"));
    EXPECT_TRUE(w.sape2->autoFillBackground());
    EXPECT_TRUE(w.sape3->autoFillBackground());
    EXPECT_EQ(w.Shape2->width(), w.Shape1->width());
    EXPECT_FALSE(w.Manual->isVisibleTo(&w));
    EXPECT_EQ(fake->busyDepth, 0);

    EXPECT_EQ(rowsOf(QDate(2006, 1, 9)), 1);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 2);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 2);
    EXPECT_TRUE(txtFiles().isEmpty());
}

// No service delivers: services without an address are not asked, every
// day is listed as failed, and the status says there was nothing new. A file
// left in txt by an earlier run does not count as delivered.
TEST_F(ImportinetTest, NothingDeliveredEndsWithNoNewData)
{
    storeDay(QDate(2006, 1, 10));
    Settings::setValue(ClosingPriceDownload::serviceKey(2), QString());
    QDir(folder.path()).mkdir(QStringLiteral("txt"));
    QFile stale(folder.file(QStringLiteral("txt/110106.txt")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(dayFile("20060111"));
    stale.close();

    WebDownloadWindow w(folder.path());
    w.Form_Load();

    EXPECT_EQ(first.requests, QStringList({QStringLiteral("/one/cierres/060110.txt"),
                                           QStringLiteral("/one/cierres/060111.txt")}));
    EXPECT_TRUE(second.requests.isEmpty());
    EXPECT_EQ(third.requests, QStringList({QStringLiteral("/three/cierres/060110.txt"),
                                           QStringLiteral("/three/cierres/060111.txt")}));
    EXPECT_TRUE(w.Ok->count() == 0);
    EXPECT_EQ(texts(w.fallo), QStringList({QStringLiteral("10/01/2006"), QStringLiteral("11/01/2006")}));
    EXPECT_EQ(w.Label1->text(), kNothingDelivered);
    EXPECT_EQ(w.site->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 0);
    EXPECT_TRUE(txtFiles().isEmpty());
}

// A day whose rows cannot be stored is rolled back, reported and listed as
// failed, both naming the day and why, and the next day still goes in; when
// the run ends no file of the run's days stays in txt.
TEST_F(ImportinetTest, DayThatCannotBeStoredIsReportedAndListedAsFailed)
{
    storeDay(QDate(2006, 1, 9));
    gDB().exec(QStringLiteral("CREATE TRIGGER refuse_day BEFORE INSERT ON bolsa WHEN NEW.Fecha = '2006-01-10' "
                              "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    first.serve(QStringLiteral("/one/cierres/060110.txt"), dayFile("20060110"));
    first.serve(QStringLiteral("/one/cierres/060111.txt"), dayFile("20060111"));
    fake->answers = {Msg::Ignore};

    WebDownloadWindow w(folder.path());
    w.Form_Load();

    const QString why = QStringLiteral("10/01/2006: ") + engineErrorText(SQLITE_CONSTRAINT);
    EXPECT_EQ(texts(w.Ok), QStringList{QStringLiteral("11/01/2006")});
    EXPECT_EQ(texts(w.fallo), QStringList({QStringLiteral("09/01/2006"), why}));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QLatin1Char(' ') + why);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 0);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 2);
    EXPECT_TRUE(txtFiles().isEmpty()) << txtFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ImportinetTest, NewestDateTodayListsNothing)
{
    storeDay(QDate(2006, 1, 12));
    WebDownloadWindow w(folder.path());
    w.Form_Load();

    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label1->text(), kNothingListed);
    EXPECT_TRUE(w.Manual->isVisibleTo(&w));
    EXPECT_TRUE(w.sape2->autoFillBackground());
    EXPECT_TRUE(w.sape3->autoFillBackground());
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(fake->busyDepth, 0);
    EXPECT_TRUE(first.requests.isEmpty());
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("txt"))).exists());
}

// The folder of the downloaded days is the user's alone from the moment it
// is made.
TEST_F(ImportinetTest, TheDownloadFolderIsTheOwnersOnly)
{
    const PermissiveUmask umask;
    storeDay(QDate(2006, 1, 12));
    WebDownloadWindow w(folder.path());
    w.Form_Load();
    EXPECT_EQ(modeOf(folder.file(QStringLiteral("txt"))), 0700u);
}

// A txt that is a link would have the days downloaded into someone else's
// folder and read back from there: nothing is fetched, and the user reads
// which folder is wrong.
TEST_F(ImportinetTest, ADownloadFolderThatIsALinkGetsNothingAndIsNamed)
{
    storeDay(QDate(2006, 1, 9));
    first.serve(QStringLiteral("/one/cierres/060109.txt"), dayFile("20060109"));
    const QTemporaryDir elsewhere;
    writeBytes(elsewhere.filePath(QStringLiteral("100106.txt")), dayFile("20060110"));
    const QString txt = folder.file(QStringLiteral("txt"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), txt));

    WebDownloadWindow w(folder.path());
    w.Form_Load();

    const QString problem = QStringLiteral("No se puede usar la carpeta %1: es un enlace.").arg(QDir::toNativeSeparators(txt));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, problem);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    EXPECT_EQ(w.Label1->text(), QLatin1Char(' ') + problem);
    EXPECT_TRUE(first.requests.isEmpty());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("100106.txt")});
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 0);
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(fake->busyDepth, 0);
}

// A service that accepts and never answers is given up after the time-out,
// and the next one serves the day (typed as a manual range after the
// automatic run).
TEST_F(ImportinetTest, HangingServiceTimesOutAndTheNextServes)
{
    storeDay(QDate(2006, 1, 11));
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 300);
    first.hangEverything();
    second.serve(QStringLiteral("/two/BM20060110.txt"), dayFile("20060110"));
    WebDownloadWindow w(folder.path());
    w.Form_Load();
    ASSERT_EQ(texts(w.fallo), QStringList{QStringLiteral("11/01/2006: sin respuesta (servicio 1)")});

    w.FechaIn->setText(QStringLiteral("10/01/2006"));
    w.FechaFin->setText(QStringLiteral("10/01/2006"));
    w.Command2_Click();

    EXPECT_EQ(first.requests, QStringList({QStringLiteral("/one/cierres/060111.txt"),
                                           QStringLiteral("/one/cierres/060110.txt")}));
    EXPECT_EQ(w.site->text(), QStringLiteral("2"));
    EXPECT_EQ(texts(w.Ok), QStringList{QStringLiteral("10/01/2006")});
    EXPECT_EQ(texts(w.fallo), QStringList{QStringLiteral("11/01/2006: sin respuesta (servicio 1)")});  // kept from the first run
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 2);
    EXPECT_EQ(w.Label1->text(), kFinished);
}

TEST_F(ImportinetTest, ManualRanges)
{
    storeDay(QDate(2006, 1, 12));
    struct Case {
        const char *from, *to;
        QStringList days;
        int boxes;
    };
    const Case cases[] = {
        {"10/01/2007", "12/01/2007", {"10/01/2007", "11/01/2007", "12/01/2007"}, 0},
        {"10-1-07", "10.01.2007", {"10/01/2007"}, 0},
        {"12/01/2007", "10/01/2007", {}, 0},
        {"31/02/2007", "10/01/2007", {}, 1},
        {"10/01/2007", "mañana", {}, 1},
    };
    WebDownloadWindow w(folder.path());
    w.Form_Load();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from + std::string(" - ") + c.to);
        fake->boxes.clear();
        w.List1->clear();
        w.FechaIn->setText(QString::fromUtf8(c.from));
        w.FechaFin->setText(QString::fromUtf8(c.to));
        w.Command2_Click();
        EXPECT_EQ(texts(w.List1), c.days);
        ASSERT_EQ(int(fake->boxes.size()), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("No parece una fecha correcta"));
            EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
            EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
        } else if (c.days.isEmpty()) {
            EXPECT_EQ(w.Label1->text(), kNothingListed);
        }
    }
    // Every typed day was asked for (and failed): 10 to 12 January, then the 10th again.
    EXPECT_EQ(first.requests.size(), 4);
}

// Closing the window while a run waits between days stops the run; a second
// run cannot start inside the first.
TEST_F(ImportinetTest, CloseDuringARunStopsIt)
{
    storeDay(QDate(2006, 1, 12));
    WebDownloadWindow w(folder.path());
    w.Form_Load();
    w.FechaIn->setText(QStringLiteral("01/01/2006"));
    w.FechaFin->setText(QStringLiteral("03/01/2006"));
    w.show();
    QTimer::singleShot(0, &w, [&w] {
        w.Command2_Click();  // ignored: a run is going on
        w.Command1_Click();
    });
    w.Command2_Click();
    EXPECT_TRUE(first.requests.isEmpty());
    EXPECT_EQ(w.List1->count(), 3);
    EXPECT_TRUE(w.isHidden());
}

// The window is on screen before the run starts, and the run takes place
// while it shows; "Ver detalles" then shows the lists.
TEST_F(ImportinetTest, ShowModalShowsTheWindowBeforeTheRunAndVerDetallesShowsTheLists)
{
    // Yesterday is stored already: fetched again, refused as present.
    storeDay(QDate(2006, 1, 11));
    first.serve(QStringLiteral("/one/cierres/060111.txt"), dayFile("20060111"));
    bool visibleWhenShown = false;
    QStringList requestsWhenShown;
    QString statusAfterRun;
    int heightBefore = 0, heightAfter = 0, lowerEdge = 0;
    fake->modalDriver = [&](QWidget *window) {
        auto *w = qobject_cast<WebDownloadWindow *>(window);
        ASSERT_NE(w, nullptr);
        visibleWhenShown = w->isVisible();
        requestsWhenShown = first.requests;
        EXPECT_EQ(WebDownloadWindow::openWindow(), w);
        runQueuedLoad(w);
        statusAfterRun = w->Label1->text();
        heightBefore = w->height();
        w->Label4_Click();
        heightAfter = w->height();
        lowerEdge = w->Limitebajo->Y1();
        w->Command1->click();
        EXPECT_TRUE(w->isHidden());
    };
    WebDownloadWindow::showModal(folder.path());

    ASSERT_EQ(fake->modalShown.size(), 1u);
    EXPECT_TRUE(visibleWhenShown);
    EXPECT_TRUE(requestsWhenShown.isEmpty());
    EXPECT_EQ(statusAfterRun, kFinished);
    EXPECT_GT(heightAfter, heightBefore);
    EXPECT_GE(heightAfter, lowerEdge);
    EXPECT_EQ(first.requests, QStringList{QStringLiteral("/one/cierres/060111.txt")});
    EXPECT_EQ(WebDownloadWindow::openWindow(), nullptr);
}

// While a transfer is under way the status names the day and the service
// asked, and changes with every transfer.
TEST_F(ImportinetTest, StatusNamesTheDayAndServiceOfEachTransfer)
{
    storeDay(QDate(2006, 1, 10));
    second.serve(QStringLiteral("/two/BM20060110.txt"), dayFile("20060110"));
    second.serve(QStringLiteral("/two/BM20060111.txt"), dayFile("20060111"));
    WebDownloadWindow w(folder.path());
    QStringList seen;
    auto record = [&](const QString &path) { seen << path + QStringLiteral(" | ") + w.Label1->text() + QStringLiteral(" | ") + w.DIA->text(); };
    first.onRequest = record;
    second.onRequest = record;
    w.Form_Load();

    EXPECT_EQ(seen, QStringList({
                        QStringLiteral("/one/cierres/060110.txt |  Recuperando el día 10/01/2006 del servicio 1 (1 de 2)... | 10/01/2006"),
                        QStringLiteral("/two/BM20060110.txt |  Recuperando el día 10/01/2006 del servicio 2 (1 de 2)... | 10/01/2006"),
                        QStringLiteral("/one/cierres/060111.txt |  Recuperando el día 11/01/2006 del servicio 1 (2 de 2)... | 11/01/2006"),
                        QStringLiteral("/two/BM20060111.txt |  Recuperando el día 11/01/2006 del servicio 2 (2 de 2)... | 11/01/2006"),
                    }));
    EXPECT_EQ(w.Label1->text(), kFinished);
}

// CANCELAR during the download of many days ends the run with the transfer
// under way: no other service and no later day is asked, none of the days
// delivered before it is imported, their files are removed from txt, and the
// window closes.
TEST_F(ImportinetTest, CancelDuringTheDownloadEndsTheRunWithoutImporting)
{
    // Far longer than the test: the stalled transfer must end by the abort.
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    fake->clock = QDateTime(QDate(2006, 2, 1), QTime(9, 0));
    storeDay(QDate(2006, 1, 1));
    const QDate stalled(2006, 1, 20);
    for (QDate d(2006, 1, 2); d < stalled; d = d.addDays(1))
        first.serve(QStringLiteral("/one/cierres/") + d.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"),
                    dayFile(d.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData()));
    first.stall(QStringLiteral("/one/cierres/060120.txt"), dayFile("20060120"));
    bool underWayAfterCancel = true;
    QStringList filesWhenCancelled;
    fake->modalDriver = [&](QWidget *window) {
        auto *w = static_cast<WebDownloadWindow *>(window);
        first.onRequest = [&, w](const QString &path) {
            if (!path.endsWith(QLatin1String("060120.txt")))
                return;
            EXPECT_EQ(w->Command1->text(), QStringLiteral("C A N C E L A R"));
            filesWhenCancelled = txtFiles();
            clickWidget(w->Command1);
            underWayAfterCancel = DownloadUnderWay();
        };
        runQueuedLoad(w);
        EXPECT_TRUE(w->isHidden());
        EXPECT_EQ(w->Ok->count(), 0);
        EXPECT_EQ(texts(w->fallo), QStringList{QStringLiteral("01/01/2006")});
    };
    WebDownloadWindow::showModal(folder.path());

    EXPECT_FALSE(underWayAfterCancel);
    EXPECT_EQ(filesWhenCancelled.size(), 18);
    EXPECT_EQ(first.requests.size(), 20);
    EXPECT_TRUE(first.requests.last().endsWith(QLatin1String("060120.txt")));
    EXPECT_EQ(second.requests, QStringList({QStringLiteral("/two/BM20060101.txt")}));
    EXPECT_EQ(third.requests, QStringList({QStringLiteral("/three/cierres/060101.txt")}));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 1);
    EXPECT_TRUE(txtFiles().isEmpty());
    EXPECT_EQ(fake->busyDepth, 0);
}

// The files of many days fetched before CANCELAR are removed in steps with
// the window's events running between, however slow each removal is (a disk
// that syncs slowly: a removal costs 10 ms of the program's clock here): the
// window answers at least every 0.2 s of that clock while they go, the run
// goes on until the last one is gone, and they are all gone when it ends.
TEST_F(ImportinetTest, CancelRemovesManyFetchedFilesInStepsWithTheEventsBetween)
{
    constexpr int kFetched = 60;
    constexpr qint64 kRemovalMs = 10;
    constexpr qint64 kLongestGapMs = 200;
    const QDate firstDay(2006, 1, 2);
    const QDate stalled = firstDay.addDays(kFetched);
    fake->clock = QDateTime(stalled.addDays(10), QTime(9, 0));
    storeDay(firstDay.addDays(-1));
    Settings::setValue(ClosingPriceDownload::serviceKey(2), QString());
    Settings::setValue(ClosingPriceDownload::serviceKey(3), QString());
    for (QDate d = firstDay; d < stalled; d = d.addDays(1))
        first.serve(QStringLiteral("/one/cierres/") + d.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"),
                    dayFile(d.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData()));
    const QString stalledPath = QStringLiteral("/one/cierres/") + stalled.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
    first.stall(stalledPath, dayFile(stalled.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData()));
    // Each time the window's events run once the user has stopped the run:
    // the program's clock, the files left in txt and whether the run is on.
    struct Turn {
        qint64 ms;
        int files;
        bool running;
    };
    QList<Turn> turns;
    QTimer watch;
    watch.setInterval(0);
    fake->modalDriver = [&](QWidget *window) {
        auto *w = static_cast<WebDownloadWindow *>(window);
        w->fileRemovedProbe = [&] { fake->elapsed += kRemovalMs; };
        QObject::connect(&watch, &QTimer::timeout, w,
                         [&, w] { turns << Turn{fake->elapsed, int(txtFiles().size()), w->isRunning()}; });
        first.onRequest = [&, w](const QString &path) {
            if (path != stalledPath)
                return;
            turns << Turn{fake->elapsed, int(txtFiles().size()), w->isRunning()};
            clickWidget(w->Command1);
            watch.start();
        };
        runQueuedLoad(w);
        watch.stop();
        turns << Turn{fake->elapsed, int(txtFiles().size()), w->isRunning()};
        EXPECT_TRUE(w->isHidden());
    };
    WebDownloadWindow::showModal(folder.path());

    ASSERT_FALSE(turns.isEmpty());
    EXPECT_EQ(turns.first().files, kFetched);
    EXPECT_TRUE(txtFiles().isEmpty());
    EXPECT_EQ(fake->elapsed, kFetched * kRemovalMs);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 1);
    // The events ran while files were still being removed, the run still on.
    std::string trail;
    for (const Turn &t : turns)
        trail += std::to_string(t.ms) + "ms:" + std::to_string(t.files) + ' ';
    EXPECT_TRUE(std::any_of(turns.cbegin(), turns.cend(), [](const Turn &t) { return t.files > 0 && t.files < kFetched; }))
        << trail;
    for (const Turn &t : turns)
        EXPECT_TRUE(t.files == 0 || t.running) << trail;
    for (qsizetype i = 1; i < turns.size(); ++i)
        EXPECT_LE(turns[i].ms - turns[i - 1].ms, kLongestGapMs) << "turn " << i << ": " << trail;
}

// CANCELAR while the service's name is still being looked up ends the run at
// once: the click returns while the name server keeps the look-up waiting,
// and the window closes with no other service or day asked.
TEST_F(ImportinetTest, CancelDuringANameLookUpEndsTheRunAtOnce)
{
    const std::unique_ptr<SilentNameServer> names = SilentNameServer::inNetworkOfItsOwn();
    if (!names)
        return;
    storeDay(QDate(2006, 1, 10));
    Settings::setValue(ClosingPriceDownload::serviceKey(1), SilentNameServer::url(QStringLiteral("/one/cierres/")));
    bool pendingAfterCancel = false, underWayAfterCancel = true;
    fake->modalDriver = [&](QWidget *window) {
        auto *w = static_cast<WebDownloadWindow *>(window);
        names->onQuestion = [&, w] {
            if (names->questions() > 1)
                return;
            EXPECT_EQ(w->Command1->text(), QStringLiteral("C A N C E L A R"));
            clickWidget(w->Command1);
            underWayAfterCancel = DownloadUnderWay();
            pendingAfterCancel = names->lookUpPending();
        };
        runQueuedLoad(w);
        EXPECT_TRUE(w->isHidden());
        EXPECT_EQ(w->Ok->count(), 0);
    };
    WebDownloadWindow::showModal(folder.path());

    ASSERT_GE(names->questions(), 1);
    EXPECT_TRUE(pendingAfterCancel);
    EXPECT_FALSE(underWayAfterCancel);
    EXPECT_TRUE(second.requests.isEmpty());
    EXPECT_TRUE(third.requests.isEmpty());
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 1);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 0);
    EXPECT_TRUE(txtFiles().isEmpty());
    EXPECT_EQ(fake->busyDepth, 0);
}

// A time-out while the service's name is still being looked up ends that
// transfer at once: the next service is asked while the name server keeps the
// look-up waiting, and the day says the first gave no answer.
TEST_F(ImportinetTest, ATimeOutDuringANameLookUpEndsTheTransferAtOnce)
{
    const std::unique_ptr<SilentNameServer> names = SilentNameServer::inNetworkOfItsOwn();
    if (!names)
        return;
    storeDay(QDate(2006, 1, 11));
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 300);
    Settings::setValue(ClosingPriceDownload::serviceKey(1), SilentNameServer::url(QStringLiteral("/one/cierres/")));
    Settings::setValue(ClosingPriceDownload::serviceKey(3), QString());
    bool pendingAtNextService = false;
    second.onRequest = [&](const QString &) { pendingAtNextService = names->lookUpPending(); };

    WebDownloadWindow w(folder.path());
    w.Form_Load();

    ASSERT_GE(names->questions(), 1);
    EXPECT_EQ(second.requests, QStringList{QStringLiteral("/two/BM20060111.txt")});
    EXPECT_TRUE(pendingAtNextService);
    EXPECT_EQ(texts(w.fallo), QStringList{QStringLiteral("11/01/2006: sin respuesta (servicio 1)")});
    EXPECT_EQ(w.Ok->count(), 0);
}

// "Importar" while a download runs brings the running window to the front
// and starts nothing: no second window, no day asked twice.
TEST_F(ImportinetTest, SecondRequestDuringARunOnlyRaisesTheRunningWindow)
{
    storeDay(QDate(2006, 1, 10));
    first.serve(QStringLiteral("/one/cierres/060110.txt"), dayFile("20060110"));
    first.serve(QStringLiteral("/one/cierres/060111.txt"), dayFile("20060111"));
    first.onRequest = [&](const QString &path) {
        if (path.endsWith(QLatin1String("060110.txt")))
            WebDownloadWindow::showModal(folder.path());
    };
    QStringList ok, failed;
    fake->modalDriver = [&](QWidget *window) {
        auto *w = static_cast<WebDownloadWindow *>(window);
        runQueuedLoad(w);
        ok = texts(w->Ok);
        failed = texts(w->fallo);
        w->Command1->click();
    };
    WebDownloadWindow::showModal(folder.path());

    EXPECT_EQ(fake->modalShown.size(), 1u);
    EXPECT_EQ(first.requests, QStringList({QStringLiteral("/one/cierres/060110.txt"), QStringLiteral("/one/cierres/060111.txt")}));
    EXPECT_EQ(ok, QStringList{QStringLiteral("11/01/2006")});
    EXPECT_EQ(failed, QStringList{QStringLiteral("10/01/2006")});
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 2);
}

// With no service address set nothing is asked, and the status says which
// settings to fill instead of "no new data".
TEST_F(ImportinetTest, NoServiceConfiguredSaysWhichSettingsToFill)
{
    storeDay(QDate(2006, 1, 10));
    for (int s = 1; s <= ClosingPriceDownload::ServiceCount; ++s)
        Settings::setValue(ClosingPriceDownload::serviceKey(s), QStringLiteral(" "));
    WebDownloadWindow w(folder.path());
    w.Form_Load();

    EXPECT_EQ(w.Label1->text(), kNoService);
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(w.fallo->count(), 0);
    EXPECT_EQ(fake->busyDepth, 0);
    EXPECT_TRUE(first.requests.isEmpty());

    // A typed range says the same.
    w.FechaIn->setText(QStringLiteral("01/01/2006"));
    w.FechaFin->setText(QStringLiteral("02/01/2006"));
    w.Label1->clear();
    w.Command2_Click();
    EXPECT_EQ(w.Label1->text(), kNoService);
}

// A transfer that fails for another reason than a missing file says why: the
// day in `fallo` names the reason and the service, and when no day came the
// final line names the reason instead of "no new data".
TEST_F(ImportinetTest, AFailedTransferSaysWhy)
{
    storeDay(QDate(2006, 1, 11)); // the one day listed
    Settings::setValue(ClosingPriceDownload::serviceKey(2), QString());
    Settings::setValue(ClosingPriceDownload::serviceKey(3), QString());
    Settings::setValue(QString::fromLatin1(DownloadSettings::MaxBytes), 100);
    const LocalTlsFront untrusted(first.port());
    LocalHttpServer silent;
    silent.hangEverything();
    first.serve(QStringLiteral("/big/cierres/060111.txt"), QByteArray(200, 'x') + '\n');
    first.redirect(QStringLiteral("/moved/cierres/060111.txt"), 302, "file:///etc/hostname");
    struct Case {
        QString base;
        // Short only where the server stays silent; the others end by
        // themselves, a handshake under the sanitizers included.
        int timeoutMs;
        QString failed, status;
    };
    const Case cases[] = {
        {untrusted.url(QStringLiteral("/one/cierres/")), 20000,
         QStringLiteral("11/01/2006: certificado no válido (servicio 1)"),
         QStringLiteral(" N o   s e   h a n   p o d i d o   d e s c a r g a r   l o s   d a t o s :\n "
                        "c e r t i f i c a d o   n o   v á l i d o.")},
        {QStringLiteral("http://127.0.0.1:%1/one/cierres/").arg(LocalHttpServer::refusingPort()), 20000,
         QStringLiteral("11/01/2006: conexión rechazada (servicio 1)"),
         QStringLiteral(" N o   s e   h a n   p o d i d o   d e s c a r g a r   l o s   d a t o s :\n "
                        "c o n e x i ó n   r e c h a z a d a.")},
        {silent.url(QStringLiteral("/one/cierres/")), 300, QStringLiteral("11/01/2006: sin respuesta (servicio 1)"),
         QStringLiteral(" N o   s e   h a n   p o d i d o   d e s c a r g a r   l o s   d a t o s :\n "
                        "s i n   r e s p u e s t a.")},
        {first.url(QStringLiteral("/big/cierres/")), 20000, QStringLiteral("11/01/2006: más de 100 bytes (servicio 1)"),
         QStringLiteral(" N o   s e   h a n   p o d i d o   d e s c a r g a r   l o s   d a t o s :\n "
                        "m á s   d e   1 0 0   b y t e s.")},
        {first.url(QStringLiteral("/moved/cierres/")), 20000,
         QStringLiteral("11/01/2006: redirección rechazada (servicio 1)"),
         QStringLiteral(" N o   s e   h a n   p o d i d o   d e s c a r g a r   l o s   d a t o s :\n "
                        "r e d i r e c c i ó n   r e c h a z a d a.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        Settings::setValue(ClosingPriceDownload::serviceKey(1), c.base);
        Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), c.timeoutMs);
        WebDownloadWindow w(folder.path());
        w.Form_Load();
        EXPECT_EQ(texts(w.fallo), QStringList{c.failed});
        EXPECT_EQ(w.fallo->item(0)->toolTip(), c.failed);
        EXPECT_EQ(w.Label1->text(), c.status);
        EXPECT_EQ(w.Ok->count(), 0);
        EXPECT_EQ(w.Command1->text(), QStringLiteral("Aceptar"));
        EXPECT_TRUE(txtFiles().isEmpty());
    }
}

// Each service's reason is listed with the day; the final line names the
// first two reasons met, the list holds them all.
TEST_F(ImportinetTest, FailedServicesEachSayWhy)
{
    storeDay(QDate(2006, 1, 11));
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    Settings::setValue(QString::fromLatin1(DownloadSettings::MaxBytes), 100);
    Settings::setValue(ClosingPriceDownload::serviceKey(1),
                       QStringLiteral("http://127.0.0.1:%1/one/cierres/").arg(LocalHttpServer::refusingPort()));
    second.redirect(QStringLiteral("/two/BM20060111.txt"), 302, "ftp://127.0.0.1/BM20060111.txt");
    third.serve(QStringLiteral("/three/cierres/060111.txt"), QByteArray(200, 'x') + '\n');

    WebDownloadWindow w(folder.path());
    w.Form_Load();

    EXPECT_EQ(texts(w.fallo), QStringList{QStringLiteral("11/01/2006: conexión rechazada (servicio 1); redirección rechazada "
                                                         "(servicio 2); más de 100 bytes (servicio 3)")});
    EXPECT_EQ(w.Label1->text(), QStringLiteral(" N o   s e   h a n   p o d i d o   d e s c a r g a r   l o s   d a t o s :\n "
                                               "c o n e x i ó n   r e c h a z a d a ,   r e d i r e c c i ó n   "
                                               "r e c h a z a d a . . ."));
}

// With a day delivered the run ends as finished; a day that the services
// failed to give names the reason once for the services that share it, and
// leaves out those that answered they have no file.
TEST_F(ImportinetTest, FailedDaysSayWhyBesideTheDaysDelivered)
{
    const QString refused = QStringLiteral("http://127.0.0.1:%1/cierres/").arg(LocalHttpServer::refusingPort());
    Settings::setValue(ClosingPriceDownload::serviceKey(1), refused);
    Settings::setValue(ClosingPriceDownload::serviceKey(3), refused);
    second.serve(QStringLiteral("/two/BM20060110.txt"), dayFile("20060110"));

    WebDownloadWindow w(folder.path());
    w.FechaIn->setText(QStringLiteral("10/01/2006"));
    w.FechaFin->setText(QStringLiteral("11/01/2006"));
    w.Command2_Click();

    EXPECT_EQ(second.requests, QStringList({QStringLiteral("/two/BM20060110.txt"), QStringLiteral("/two/BM20060111.txt")}));
    EXPECT_EQ(texts(w.Ok), QStringList{QStringLiteral("10/01/2006")});
    EXPECT_EQ(texts(w.fallo), QStringList{QStringLiteral("11/01/2006: conexión rechazada (servicios 1 y 3)")});
    EXPECT_EQ(w.Label1->text(), kFinished);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 2);
}

// An unknown ticker of a delivered day opens the add-company dialog with the
// ticker preset, before the day's rows are written; a company created there
// gets its row, a cancelled one is skipped.
TEST_F(ImportinetTest, UnknownTickersOpenTheAddCompanyDialogFirst)
{
    first.serve(QStringLiteral("/one/cierres/060111.txt"),
                "TEF,20060111,10,11,10,10.5,2000\n NEW ,20060111,1,2,1,2,500\nOTHER,20060111,1,2,1,2,500\n"
                "NEW,20060111,1,4,1,4,500\n");
    QStringList presets;
    std::deque<bool> accept = {true, false};
    bool inTransaction = false;
    int rowsWhenAsked = -1;
    fake->modalDriver = [&](QWidget *window) {
        auto *dialog = qobject_cast<AddCompanyDialog *>(window);
        ASSERT_NE(dialog, nullptr);
        presets << dialog->ABREVIATURA3->text();
        inTransaction = inTransaction || gDB().inTransaction();
        rowsWhenAsked = rowsOf(QDate(2006, 1, 11));
        const bool ok = !accept.empty() && accept.front();
        if (!accept.empty())
            accept.pop_front();
        if (!ok) {
            dialog->Cancelar_Click();
            return;
        }
        dialog->NOMBRE->setText(QStringLiteral("NUEVA EMPRESA"));
        dialog->ABREVIATURA11->setText(QStringLiteral("NUEVA"));
        dialog->Aceptar_Click();
    };
    WebDownloadWindow w(folder.path());
    w.FechaIn->setText(QStringLiteral("11/01/2006"));
    w.FechaFin->setText(QStringLiteral("11/01/2006"));
    w.Command2_Click();

    // NEW created by the first dialog; OTHER cancelled (its box also cuts it to five letters).
    EXPECT_EQ(presets, QStringList({QStringLiteral("NEW"), QStringLiteral("OTHER")}));
    EXPECT_FALSE(inTransaction);
    EXPECT_EQ(rowsWhenAsked, 0);
    EXPECT_EQ(texts(w.Ok), QStringList{QStringLiteral("11/01/2006")});
    const qint64 created =
        gDB().scalar(QStringLiteral("SELECT Codigo FROM Codigo_Empresas WHERE ABREVIATURA3 = 'NEW'")).toLongLong();
    EXPECT_GT(created, 2);
    // The first NEW line counts; the later one is skipped.
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT group_concat(Ultimo) FROM bolsa WHERE Valor = ?"), {created}).toString(),
              QStringLiteral("2.0"));
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 2);
}

// A run shows the add-company dialog for its first three unknown tickers;
// the lines of the rest are skipped without a dialog and their number is told
// once, when the run ends. The known companies' rows still go in.
TEST_F(ImportinetTest, ARunAsksAboutAFewUnknownTickersAndTellsTheRestOnce)
{
    first.serve(QStringLiteral("/one/cierres/060110.txt"),
                "A1,20060110,1,2,1,2,5\nA2,20060110,1,2,1,2,5\nTEF,20060110,10,11,10,10.5,2000\n"
                "A3,20060110,1,2,1,2,5\nA4,20060110,1,2,1,2,5\n");
    first.serve(QStringLiteral("/one/cierres/060111.txt"),
                "B1,20060111,1,2,1,2,5\nB2,20060111,1,2,1,2,5\nb1,20060111,1,2,1,2,5\nTEF,20060111,10,11,10,10.5,2000\n"
                "B3,20060111,1,2,1,2,5\nB4,20060111,1,2,1,2,5\n");
    QStringList presets;
    declineNewCompanies(presets);
    WebDownloadWindow w(folder.path());
    w.FechaIn->setText(QStringLiteral("10/01/2006"));
    w.FechaFin->setText(QStringLiteral("11/01/2006"));
    w.Command2_Click();

    EXPECT_EQ(presets, QStringList({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("... y 5 tickers más que no están en la tabla de empresas: no se ha "
                                                    "preguntado por ellos y sus cotizaciones no se han importado."));
    EXPECT_EQ(texts(w.Ok), QStringList({QStringLiteral("10/01/2006"), QStringLiteral("11/01/2006")}));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa WHERE Valor = 1")).toInt(), 2);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 2);
    EXPECT_EQ(w.Label1->text(), kFinished);

    // The next run asks again.
    presets.clear();
    fake->boxes.clear();
    first.serve(QStringLiteral("/one/cierres/060112.txt"), "C1,20060112,1,2,1,2,5\n");
    w.FechaIn->setText(QStringLiteral("12/01/2006"));
    w.FechaFin->setText(QStringLiteral("12/01/2006"));
    w.Command2_Click();
    EXPECT_EQ(presets, QStringList{QStringLiteral("C1")});
    EXPECT_TRUE(fake->boxes.empty());
}

// Real day files name a new listing on every day after it: each unknown
// ticker is asked about once a run, so the dialogs reach the tickers that
// come later, and the closing box counts the distinct tickers not asked.
TEST_F(ImportinetTest, EachUnknownTickerIsAskedAboutOnceARun)
{
    const auto lines = [](const QStringList &tickers, const char *day) {
        QByteArray out;
        for (const QString &t : tickers)
            out += t.toLatin1() + ',' + day + ",1,2,1,2,5\n";
        return out + "TEF," + day + ",10,11,10,10.5,2000\n";
    };
    QStringList fifty;
    for (int i = 1; i <= 50; ++i)
        fifty << QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString notAsked = QStringLiteral(
        "... y %1 tickers más que no están en la tabla de empresas: no se ha preguntado por ellos y sus cotizaciones "
        "no se han importado.");
    struct Case {
        const char *name;
        QList<QStringList> days; // the tickers of 10, 11 and 12 January
        QStringList asked;
        QString told; // empty: no box
    };
    const Case cases[] = {
        {"the same ticker every day, a new one later",
         {{"XYZ"}, {"XYZ", "ABC"}, {"xyz", "ABC", "xyz"}},
         {"XYZ", "ABC"},
         {}},
        {"repeated tickers past the dialogs",
         {{"XYZ", "XYZ"}, {"ABC", "XYZ", "DEF"}, {"GHI", "abc", "ghi", "DEF", "JKL"}},
         {"XYZ", "ABC", "DEF"},
         notAsked.arg(2)},
        {"one ticker past the dialogs",
         {{"A1", "A2"}, {"A3", "A4"}, {"A4", "A1"}},
         {"A1", "A2", "A3"},
         QStringLiteral("... y 1 ticker más que no está en la tabla de empresas: no se ha preguntado por él y sus "
                        "cotizaciones no se han importado.")},
        {"fifty tickers on two days", {fifty, fifty, {}}, fifty.mid(0, 3), notAsked.arg(47)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        fake->boxes.clear();
        for (int d = 0; d < 3; ++d) {
            const QDate day(2006, 1, 10 + d);
            first.serve(QStringLiteral("/one/cierres/") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"),
                        lines(c.days[d], day.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData()));
        }
        QStringList presets;
        declineNewCompanies(presets);
        WebDownloadWindow w(folder.path());
        w.FechaIn->setText(QStringLiteral("10/01/2006"));
        w.FechaFin->setText(QStringLiteral("12/01/2006"));
        w.Command2_Click();

        EXPECT_EQ(presets, c.asked);
        QStringList told;
        for (const FakeServices::Box &box : fake->boxes)
            told << box.prompt;
        EXPECT_EQ(told, c.told.isEmpty() ? QStringList() : QStringList{c.told});
        EXPECT_EQ(w.Ok->count(), 3);
        EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 3);
    }
}

// CANCELAR while the days are imported (here from under an add-company
// dialog) ends the run once the day under way is stored: the later days are
// not imported and their files are removed from txt.
TEST_F(ImportinetTest, CancelDuringTheImportKeepsTheDaysImportedAndRemovesTheRest)
{
    storeDay(QDate(2006, 1, 8));
    first.serve(QStringLiteral("/one/cierres/060109.txt"), dayFile("20060109"));
    first.serve(QStringLiteral("/one/cierres/060110.txt"), "NEW,20060110,1,2,1,2,5\n" + dayFile("20060110"));
    first.serve(QStringLiteral("/one/cierres/060111.txt"), dayFile("20060111"));
    WebDownloadWindow *shown = nullptr;
    QStringList filesWhenCancelled;
    fake->modalDriver = [&](QWidget *window) {
        if (auto *dialog = qobject_cast<AddCompanyDialog *>(window)) {
            filesWhenCancelled = txtFiles();
            clickWidget(shown->Command1);
            dialog->Cancelar_Click();
            return;
        }
        shown = static_cast<WebDownloadWindow *>(window);
        runQueuedLoad(shown);
        EXPECT_TRUE(shown->isHidden());
        EXPECT_EQ(texts(shown->Ok), QStringList({QStringLiteral("09/01/2006"), QStringLiteral("10/01/2006")}));
    };
    WebDownloadWindow::showModal(folder.path());

    EXPECT_EQ(filesWhenCancelled, QStringList({QStringLiteral("100106.txt"), QStringLiteral("110106.txt")}));
    EXPECT_EQ(rowsOf(QDate(2006, 1, 9)), 2);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 2);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 0);
    EXPECT_TRUE(txtFiles().isEmpty());
    EXPECT_EQ(fake->busyDepth, 0);
}

// A day file cut at the line limit is listed as failed with the reason,
// whatever the first line past the limit holds (a data line, another number of
// fields, an overlong line); the rows read before the limit are stored.
TEST_F(ImportinetTest, ADayPastTheLineLimitSaysWhy)
{
    const QByteArray repeated = "TEF,20060111,1,1,1,1,1\n";
    QByteArray limit = dayFile("20060111");
    limit.reserve(limit.size() + 100000 * repeated.size());
    for (int i = 0; i < 100000 - 2; ++i)
        limit += repeated;
    const QByteArray pastTheLimit[] = {repeated, "TEF,20060111,1,1\n", QByteArray(5000, 'x') + '\n'};
    for (const QByteArray &last : pastTheLimit) {
        SCOPED_TRACE(last.left(30).toStdString());
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        first.serve(QStringLiteral("/one/cierres/060111.txt"), limit + last);
        WebDownloadWindow w(folder.path());
        w.FechaIn->setText(QStringLiteral("11/01/2006"));
        w.FechaFin->setText(QStringLiteral("11/01/2006"));
        w.Command2_Click();

        EXPECT_EQ(texts(w.fallo), QStringList{QStringLiteral("11/01/2006: más de 100.000 líneas")});
        EXPECT_EQ(w.Ok->count(), 0);
        EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 2);
        EXPECT_TRUE(txtFiles().isEmpty());
    }
}

} // namespace

namespace {

class ImportinetLockedTest : private ShortLockWait, public ImportinetTest {};

} // namespace

// Days that another copy keeps locked out past the wait: the box names the
// day and why. "Reintentar" tries the day again (here the other copy ends
// while the box shows); "Ignorar" goes on, and every such day is listed with
// why, also once the box is silenced; CANCELAR while the box shows stops the
// run there. Their files stay while the box may still be answered, and none
// of them once the run has ended.
TEST_F(ImportinetLockedTest, DaysLockedOutAreToldAndListedWithTheReason)
{
    const QString locked = QStringLiteral("La base de datos está bloqueada por otra operación. Inténtelo de nuevo.");
    struct Case {
        const char *name;
        int answer;
        bool lockEndsAtTheBox;
        bool stopAtTheBox; // CANCELAR while the box shows
        QStringList ok, failed, filesAtTheBox;
        QString status;
    };
    const Case cases[] = {
        {"Reintentar", Msg::Retry, true, false, {"10/01/2006", "11/01/2006"}, {"09/01/2006"},
         {"100106.txt", "110106.txt"}, kFinished},
        {"Ignorar", Msg::Ignore, false, false, {}, {"09/01/2006", "10/01/2006: " + locked, "11/01/2006: " + locked},
         {"100106.txt", "110106.txt"}, kFinished},
        {"CANCELAR, then Ignorar", Msg::Ignore, false, true, {}, {"09/01/2006", "10/01/2006: " + locked},
         {"100106.txt", "110106.txt"}, kImportingStatus},
    };
    storeDay(QDate(2006, 1, 9));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gDB().exec(QStringLiteral("DELETE FROM bolsa WHERE Fecha > '2006-01-09'"));
        // Each case is a run of its own program: the place an earlier case
        // silenced speaks again.
        g().errIgnorado.reset();
        fake->boxes.clear();
        fake->answers = {c.answer};
        first.serve(QStringLiteral("/one/cierres/060110.txt"), dayFile("20060110"));
        first.serve(QStringLiteral("/one/cierres/060111.txt"), dayFile("20060111"));
        OtherCopy other(folder.databasePath(), OtherCopy::Mode::KeepsIt);
        WebDownloadWindow w(folder.path());
        QStringList filesAtTheBox;
        fake->onBox = [&](const FakeServices::Box &) {
            filesAtTheBox = txtFiles();
            if (c.lockEndsAtTheBox)
                other.release();
            if (c.stopAtTheBox)
                clickWidget(w.Command1);
        };
        w.Form_Load();
        other.release();
        fake->onBox = {};

        EXPECT_EQ(other.failure(), QString());
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral(" 10/01/2006: ") + locked);
        EXPECT_EQ(filesAtTheBox, c.filesAtTheBox);
        EXPECT_EQ(texts(w.Ok), c.ok);
        EXPECT_EQ(texts(w.fallo), c.failed);
        for (int i = 0; i < w.fallo->count(); ++i)
            EXPECT_EQ(w.fallo->item(i)->toolTip(), i == 0 ? QString() : w.fallo->item(i)->text());
        EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), c.ok.isEmpty() ? 0 : 2);
        EXPECT_EQ(w.Label1->text(), c.status);
        EXPECT_TRUE(txtFiles().isEmpty()) << txtFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(w.stoppedAtLock(), c.answer != Msg::Retry);
        // error.txt names the day too, before the engine's own text.
        QStringList logged;
        ASSERT_TRUE(readTextLines(folder.file(QStringLiteral("error.txt")), &logged));
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("\"01-12-2006\",\"09:00:00\",%1,\"10/01/2006: ").arg(SQLITE_BUSY) +
                                         locked + QStringLiteral(" [")))
            << logged[0].toStdString();
        EXPECT_TRUE(logged[0].endsWith(QStringLiteral("]\",%1").arg(ErrorPlace::WebDownloadDay))) << logged[0].toStdString();
    }
}

// Another program's exclusive transaction, begun before the days are
// imported, keeps the day's first reading out: the box comes after one wait, and "Reintentar" once the transaction has
// ended reads the day's file again. A day whose file gives no row to store
// (its one ticker unknown, the company not created) is listed with why and
// not counted as stored; the next day goes in.
TEST_F(ImportinetLockedTest, ARetriedDayWithoutRowsIsListedWithWhyAndNotCountedAsStored)
{
    const QString locked = QStringLiteral("La base de datos está bloqueada por otra operación. Inténtelo de nuevo.");
    first.serve(QStringLiteral("/one/cierres/060110.txt"), "NEW,20060110,1,2,1,2,5\n");
    first.serve(QStringLiteral("/one/cierres/060111.txt"), dayFile("20060111"));
    QStringList asked;
    declineNewCompanies(asked);
    fake->answers = {Msg::Retry};
    const int storedBefore = StoredDays::count();
    OtherCopy other(folder.databasePath(), OtherCopy::Mode::KeepsIt, OtherCopy::Lock::Exclusive);
    int waits = 0;
    {
        WaitWatch watch(gDB(), other, *fake, WaitWatch::Wait::RunsOut);
        int waitsAtTheBox = -1;
        fake->onBox = [&](const FakeServices::Box &) {
            waitsAtTheBox = watch.waits;
            other.release();
        };
        WebDownloadWindow w(folder.path());
        w.FechaIn->setText(QStringLiteral("10/01/2006"));
        w.FechaFin->setText(QStringLiteral("11/01/2006"));
        w.Command2_Click();
        fake->onBox = {};
        waits = watch.waits;
        EXPECT_EQ(waitsAtTheBox, 1);

        EXPECT_EQ(texts(w.Ok), QStringList{QStringLiteral("11/01/2006")});
        EXPECT_EQ(texts(w.fallo), QStringList{QStringLiteral("10/01/2006: sin cotizaciones que guardar")});
        EXPECT_EQ(w.Label1->text(), kFinished);
    }
    other.release();

    EXPECT_EQ(other.failure(), QString());
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral(" 10/01/2006: ") + locked);
    // The retry read the file: the ticker was asked about then.
    EXPECT_EQ(asked, QStringList{QStringLiteral("NEW")});
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 0);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 2);
    EXPECT_EQ(StoredDays::count() - storedBefore, 1);
    EXPECT_TRUE(txtFiles().isEmpty());
}
