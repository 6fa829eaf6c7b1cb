// The web download apart from its window: addresses, day files, day lists,
// fetching a day from the first service that delivers it, the newest date.
#include "platform/HttpDownload.h"
#include "import/ClosingPriceDownload.h"
#include "import/QuoteDates.h"
#include "platform/Settings.h"
#include "support/LocalHttpServer.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace N = ClosingPriceDownload;

TEST(ClosingPriceDownload, DayFilesAndAddresses)
{
    const QDate day(2006, 1, 9);
    EXPECT_EQ(N::dayFilePath(QStringLiteral("/prog"), day), QStringLiteral("/prog/txt/090106.txt"));
    EXPECT_EQ(N::dayAddress(1, QStringLiteral("http://a/cierres/"), day), QStringLiteral("http://a/cierres/060109.txt"));
    EXPECT_EQ(N::dayAddress(2, QStringLiteral("http://b/BM"), day), QStringLiteral("http://b/BM20060109.txt"));
    EXPECT_EQ(N::dayAddress(3, QStringLiteral("http://c/cierres/"), day), QStringLiteral("http://c/cierres/060109.txt"));
    // An empty database starts the list on 1 January 2000.
    const QList<QDate> all = N::automaticDays(QDate(2000, 1, 1), QDate(2006, 1, 12));
    EXPECT_EQ(all.size(), QDate(2000, 1, 1).daysTo(QDate(2006, 1, 12)));
    EXPECT_EQ(all.front(), QDate(2000, 1, 1));
    EXPECT_EQ(all.back(), QDate(2006, 1, 11));
    EXPECT_EQ(N::automaticDays(QDate(2006, 1, 11), QDate(2006, 1, 12)), QList<QDate>{QDate(2006, 1, 11)});
    EXPECT_TRUE(N::automaticDays(QDate(2006, 1, 13), QDate(2006, 1, 12)).isEmpty());
}


// Services are asked in order, those without an address skipped; a file of
// the day left from an earlier run never passes for a delivered day.
// No case here waits for the time-out: a long one keeps a loaded machine
// from failing a slow but complete answer.
TEST(ClosingPriceDownload, FetchDayAsksTheServicesInOrder)
{
    TestProgramFolder folder(false);
    LocalHttpServer server;
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 10000);
    Settings::setValue(N::serviceKey(1), server.url(QStringLiteral("/a/cierres/")));
    Settings::setValue(N::serviceKey(2), QStringLiteral("  "));
    Settings::setValue(N::serviceKey(3), server.url(QStringLiteral("/c/cierres/")));
    server.serve(QStringLiteral("/c/cierres/060110.txt"), "day file");
    const QString path = folder.file(QStringLiteral("100106.txt"));

    EXPECT_EQ(N::fetchDay(QDate(2006, 1, 10), path).service, 3);
    QFile delivered(path);
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    EXPECT_EQ(delivered.readAll(), QByteArray("day file"));
    delivered.close();

    // The file stays from the run above; now nobody serves the day.
    server.requests.clear();
    const N::DayFetch none = N::fetchDay(QDate(2006, 1, 11), folder.file(QStringLiteral("110106.txt")));
    EXPECT_EQ(none.service, 0);
    // Both answered that they have no file: nothing to tell.
    ASSERT_EQ(none.failures.size(), 2);
    EXPECT_EQ(none.failures[1].service, 3);
    EXPECT_EQ(none.failures[1].result.failure, DownloadFailure::NotFound);
    EXPECT_EQ(N::failureDetails(none), QString());
    QFile::copy(path, folder.file(QStringLiteral("110106.txt")));
    EXPECT_EQ(N::fetchDay(QDate(2006, 1, 11), folder.file(QStringLiteral("110106.txt"))).service, 0);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("110106.txt"))));
    EXPECT_EQ(server.requests, QStringList({QStringLiteral("/a/cierres/060111.txt"), QStringLiteral("/c/cierres/060111.txt"),
                                            QStringLiteral("/a/cierres/060111.txt"), QStringLiteral("/c/cierres/060111.txt")}));

    // With no address at all nothing is asked.
    for (int s = 1; s <= N::ServiceCount; ++s)
        Settings::setValue(N::serviceKey(s), QString());
    server.requests.clear();
    EXPECT_EQ(N::fetchDay(QDate(2006, 1, 10), path).service, 0);
    EXPECT_TRUE(server.requests.isEmpty());
}

// A reply cut short is no delivered day: the next service is asked.
TEST(ClosingPriceDownload, CutReplyAsksTheNextService)
{
    TestProgramFolder folder(false);
    LocalHttpServer server;
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 10000);
    Settings::setValue(N::serviceKey(1), server.url(QStringLiteral("/s1/cierres/")));
    Settings::setValue(N::serviceKey(2), server.url(QStringLiteral("/s2/BM")));
    Settings::setValue(N::serviceKey(3), server.url(QStringLiteral("/s3/cierres/")));
    const QByteArray day = "TEF,20060110,10,11,10,10.5,2000\r\nSAN,20060110,12,13,11,12.5,300\r\n"
                           "ITX,20060110,30,31,29,30.5,150\r\n";
    server.unframed(QStringLiteral("/s1/cierres/060110.txt"), day.left(80));
    server.chunked(QStringLiteral("/s2/BM20060110.txt"), day, false);
    server.unframed(QStringLiteral("/s3/cierres/060110.txt"), day);
    const QString path = folder.file(QStringLiteral("100106.txt"));

    const N::DayFetch fetch = N::fetchDay(QDate(2006, 1, 10), path);
    EXPECT_EQ(fetch.service, 3);
    EXPECT_EQ(N::failureDetails(fetch), QStringLiteral("transferencia cortada (servicios 1 y 2)"));
    QFile delivered(path);
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    EXPECT_EQ(delivered.readAll(), day);
    EXPECT_EQ(server.requests, QStringList({QStringLiteral("/s1/cierres/060110.txt"), QStringLiteral("/s2/BM20060110.txt"),
                                            QStringLiteral("/s3/cierres/060110.txt")}));
}

// A body over the limit names the limit the program ships.
TEST(ClosingPriceDownload, TooLargeNamesTheShippedLimit)
{
    TestProgramFolder folder(false);
    EXPECT_EQ(N::failureReason({DownloadFailure::TooLarge}), QStringLiteral("más de 16 MB"));
}

TEST(ClosingPriceDownload, TypedDates)
{
    struct Case {
        const char *text;
        QDate date;
    };
    const Case cases[] = {
        {"10/01/2007", QDate(2007, 1, 10)}, {"1/2/2007", QDate(2007, 2, 1)},  {" 10-01-07 ", QDate(2007, 1, 10)},
        {"10.01.1999", QDate(1999, 1, 10)}, {"10/01/45", QDate(1945, 1, 10)}, {"29/02/2007", QDate()},
        {"10/01-2007", QDate()},            {"2007-01-10", QDate()},          {"", QDate()},
        {"10/13/2007", QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(N::readTypedDate(QString::fromUtf8(c.text)), c.date) << c.text;
    EXPECT_EQ(N::dayText(QDate(2007, 1, 5)), QStringLiteral("05/01/2007"));
}

TEST(QuoteDates, NewestStoredDateOrTheDefault)
{
    TestProgramFolder folder;
    QuoteDates net(*folder.db());
    EXPECT_EQ(net.UltFecha(QDate(2000, 1, 1)), QDate(2000, 1, 1));
    folder.db()->exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (1, '2006-01-09', 1), "
                                     "(2, '2006-01-11', 1), (1, '2005-12-30', 1)"));
    EXPECT_EQ(net.UltFecha(QDate(2000, 1, 1)), QDate(2006, 1, 11));
}

} // namespace
