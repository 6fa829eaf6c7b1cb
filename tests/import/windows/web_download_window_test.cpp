// The web download window against local HTTP servers: what it asks for, in
// which order, where the days end up and what it says.
#include "platform/HttpDownload.h"
#include "core/Globals.h"
#include "widgets/LineShape.h"
#include "import/ClosingPriceDownload.h"
#include "import/windows/WebDownloadWindow.h"
#include "platform/Settings.h"
#include "support/FakeServices.h"
#include "support/QStringPrinter.h"
#include "support/LocalHttpServer.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString kFinished = QStringLiteral(" I m p o r t a c i ó n    F i n a l i z a d a.");
const QString kNothingDelivered = QStringLiteral(" N o   s e   e n c u e n t r a n    d a t o s    n u e v o s.");
const QString kNothingListed = QStringLiteral(" N o   s e   e n c u e n t r a n   d a t o s   n u e v o s");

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

class ImportinetTest : public ::testing::Test {
protected:
    ImportinetTest()
    {
        Globals::reset();
        folder.closeDatabase();
        g().programFolder = folder.path();
        g().db = Database::open(folder.databasePath(), TestProgramFolder::password());
        gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                                  "(1, 'TELEFONICA', 'TELEFONICA', 'TEF'), (2, 'BANCO SANTANDER', 'SANTANDER', 'SAN')"));
        g().empresas = Recordset::table(gDB(), QStringLiteral("Codigo_Empresas"));
        fake->clock = QDateTime(QDate(2006, 1, 12), QTime(9, 0));
        Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 1000);
        Settings::setValue(ClosingPriceDownload::serviceKey(1), first.url(QStringLiteral("/one/cierres/")));
        Settings::setValue(ClosingPriceDownload::serviceKey(2), second.url(QStringLiteral("/two/BM")));
        Settings::setValue(ClosingPriceDownload::serviceKey(3), third.url(QStringLiteral("/three/cierres/")));
    }
    ~ImportinetTest() override { Globals::reset(); }

    void storeDay(const QDate &day)
    {
        gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (1, ?, 10)"), {day});
    }
    int rowsOf(const QDate &day)
    {
        return gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa WHERE Fecha = ?"), {day}).toInt();
    }
    QStringList txtFiles() const { return QDir(folder.file(QStringLiteral("txt"))).entryList(QDir::Files); }

    TestProgramFolder folder;
    FakeServices::Scope fake;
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
// failed; its file stays for a later run and the next day still goes in.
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

    EXPECT_EQ(texts(w.Ok), QStringList{QStringLiteral("11/01/2006")});
    EXPECT_EQ(texts(w.fallo), QStringList({QStringLiteral("09/01/2006"), QStringLiteral("10/01/2006")}));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QLatin1Char(' ') + engineErrorText(SQLITE_CONSTRAINT));
    EXPECT_EQ(rowsOf(QDate(2006, 1, 10)), 0);
    EXPECT_EQ(rowsOf(QDate(2006, 1, 11)), 2);
    EXPECT_EQ(txtFiles(), QStringList{QStringLiteral("100106.txt")});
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

// A service that accepts and never answers is given up after the time-out,
// and the next one serves the day (typed as a manual range after the
// automatic run).
TEST_F(ImportinetTest, HangingServiceTimesOutAndTheNextServes)
{
    storeDay(QDate(2006, 1, 11));
    first.hangEverything();
    second.serve(QStringLiteral("/two/BM20060110.txt"), dayFile("20060110"));
    WebDownloadWindow w(folder.path());
    w.Form_Load();
    ASSERT_EQ(texts(w.fallo), QStringList{QStringLiteral("11/01/2006")});

    w.FechaIn->setText(QStringLiteral("10/01/2006"));
    w.FechaFin->setText(QStringLiteral("10/01/2006"));
    w.Command2_Click();

    EXPECT_EQ(first.requests, QStringList({QStringLiteral("/one/cierres/060111.txt"),
                                           QStringLiteral("/one/cierres/060110.txt")}));
    EXPECT_EQ(w.site->text(), QStringLiteral("2"));
    EXPECT_EQ(texts(w.Ok), QStringList{QStringLiteral("10/01/2006")});
    EXPECT_EQ(texts(w.fallo), QStringList{QStringLiteral("11/01/2006")});  // kept from the first run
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

TEST_F(ImportinetTest, ShowModalRunsTheLoadFirstAndVerDetallesShowsTheLists)
{
    // Yesterday is stored already: fetched again, refused as present.
    storeDay(QDate(2006, 1, 11));
    first.serve(QStringLiteral("/one/cierres/060111.txt"), dayFile("20060111"));
    QString statusWhenShown;
    int heightBefore = 0, heightAfter = 0, lowerEdge = 0;
    fake->modalDriver = [&](QWidget *window) {
        auto *w = static_cast<WebDownloadWindow *>(window);
        statusWhenShown = w->Label1->text();
        heightBefore = w->height();
        w->Label4_Click();
        heightAfter = w->height();
        lowerEdge = w->Limitebajo->Y1();
        w->Command1->click();
    };
    WebDownloadWindow::showModal(folder.path());

    ASSERT_EQ(fake->modalShown.size(), 1u);
    EXPECT_EQ(statusWhenShown, kFinished);
    EXPECT_GT(heightAfter, heightBefore);
    EXPECT_GE(heightAfter, lowerEdge);
    EXPECT_EQ(first.requests, QStringList{QStringLiteral("/one/cierres/060111.txt")});
}

} // namespace
