// Downloads against a local HTTP server: only a complete 2xx answer counts,
// and it replaces the target only then.
#include "platform/HttpDownload.h"
#include "platform/Settings.h"
#include "support/LocalHttpServer.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class DownloadTest : public ::testing::Test {
protected:
    // Short enough for the hanging cases, long enough for a loaded machine.
    DownloadTest() { Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 1000); }
    QString target() const { return folder.file(QStringLiteral("day.txt")); }
    // Every entry of the folder but the settings file.
    QStringList leftovers() const
    {
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("tolvena.ini"));
        return names;
    }

    TestProgramFolder folder{false};
    LocalHttpServer server;
};

TEST_F(DownloadTest, CompleteAnswerReplacesTheFile)
{
    server.serve(QStringLiteral("/cierres/060109.txt"), "ABC,20060109,1,2,3,4,5\n");
    writeFile(target(), "old content");

    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/cierres/060109.txt")), target()));
    EXPECT_EQ(readAll(target()), QByteArray("ABC,20060109,1,2,3,4,5\n"));
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("/cierres/060109.txt")});
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("day.txt")});
}

TEST_F(DownloadTest, EmptyBodyIsADeliveredEmptyFile)
{
    server.serve(QStringLiteral("/empty.txt"), QByteArray());
    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/empty.txt")), target()));
    EXPECT_EQ(readAll(target()), QByteArray());
}

// A failed transfer neither delivers nor disturbs what was already there, and
// leaves no temporary file behind.
TEST_F(DownloadTest, FailuresLeaveTheOldFileAndReportFalse)
{
    server.status(QStringLiteral("/missing.txt"), 404);
    server.status(QStringLiteral("/broken.txt"), 500);
    server.status(QStringLiteral("/moved.txt"), 304, QByteArray());
    server.cut(QStringLiteral("/cut.txt"), QByteArray(4000, 'x'));
    server.hang(QStringLiteral("/hang.txt"));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/day.txt").arg(LocalHttpServer::refusingPort());

    const QStringList addresses = {
        server.url(QStringLiteral("/missing.txt")),
        server.url(QStringLiteral("/broken.txt")),
        server.url(QStringLiteral("/moved.txt")),
        server.url(QStringLiteral("/cut.txt")),
        server.url(QStringLiteral("/hang.txt")),
        refused,
        QStringLiteral("file://") + folder.file(QStringLiteral("tolvena.ini")),
        QStringLiteral("ftp://127.0.0.1/day.txt"),
        QStringLiteral("not an address"),
        QString(),
    };
    for (const QString &address : addresses) {
        writeFile(target(), "stale");
        EXPECT_FALSE(DownloadUrlToFile(address, target())) << address.toStdString();
        EXPECT_EQ(readAll(target()), QByteArray("stale")) << address.toStdString();
        EXPECT_EQ(leftovers(), QStringList{QStringLiteral("day.txt")}) << address.toStdString();
    }
    // Without an old file, a failure leaves no file at all.
    QFile::remove(target());
    EXPECT_FALSE(DownloadUrlToFile(server.url(QStringLiteral("/missing.txt")), target()));
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(DownloadTest, TargetInAMissingFolderFails)
{
    server.serve(QStringLiteral("/a.txt"), "x");
    EXPECT_FALSE(DownloadUrlToFile(server.url(QStringLiteral("/a.txt")), folder.file(QStringLiteral("nofolder/a.txt"))));
    EXPECT_TRUE(server.requests.isEmpty());
}

// A timer that fires while a transfer waits may not start another one.
TEST_F(DownloadTest, CallMadeWhileWaitingReturnsFalseAtOnce)
{
    server.hang(QStringLiteral("/slow.txt"));
    server.serve(QStringLiteral("/other.txt"), "x");
    int nestedCalls = 0;
    bool nestedResult = true;
    QTimer::singleShot(0, [&] {
        ++nestedCalls;
        nestedResult = DownloadUrlToFile(server.url(QStringLiteral("/other.txt")), folder.file(QStringLiteral("other.txt")));
    });

    EXPECT_FALSE(DownloadUrlToFile(server.url(QStringLiteral("/slow.txt")), target()));
    EXPECT_EQ(nestedCalls, 1);
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("/slow.txt")});
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("other.txt"))));

    // The guard is released afterwards.
    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/other.txt")), folder.file(QStringLiteral("other.txt"))));
}

} // namespace
