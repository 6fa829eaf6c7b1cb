// Downloads against a local HTTP server: only a complete 2xx answer counts,
// and it replaces the target only then.
#include "platform/HttpDownload.h"
#include "platform/Settings.h"
#include "support/FileSafety.h"
#include "support/LocalHttpServer.h"
#include "support/LocalPop3Server.h"
#include "support/LocalTlsFront.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTimer>
#include <functional>
#include <stdexcept>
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

// Makes the test certificate the one the download trusts, while it lives.
class TrustedTestCertificate {
public:
    TrustedTestCertificate()
    {
        const QByteArray pem(LocalTlsFront::certificatePem);
        if (!file_.open() || file_.write(pem) != pem.size() || !file_.flush())
            throw std::runtime_error("the test certificate cannot be written");
        setDownloadTrustedCertificates(file_.fileName());
    }
    ~TrustedTestCertificate() { setDownloadTrustedCertificates(QString()); }

private:
    QTemporaryFile file_;
};

// Gives an environment variable a value while it lives, then puts back what
// was there.
class EnvironmentValue {
public:
    EnvironmentValue(const char *name, const QByteArray &value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray saved_;
};

class DownloadTest : public ::testing::Test {
protected:
    // Every transfer that ends by itself gets the time of a loaded machine;
    // the tests that wait for a time-out make it short.
    DownloadTest() { Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000); }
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

    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/cierres/060109.txt")), target()).delivered());
    EXPECT_EQ(readAll(target()), QByteArray("ABC,20060109,1,2,3,4,5\n"));
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("/cierres/060109.txt")});
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("day.txt")});
}

// What arrives lands in a file of the program's own, never through a link
// planted under the target's name, and readable by its owner only.
TEST_F(DownloadTest, TheDeliveredFileReplacesALinkAndIsTheOwnersOnly)
{
    const PermissiveUmask umask;
    server.serve(QStringLiteral("/cierres/060109.txt"), "ABC\n");
    const PlantedLink link(target());
    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/cierres/060109.txt")), target()).delivered());
    EXPECT_TRUE(link.victimUntouched());
    EXPECT_TRUE(link.replacedByPrivateFile()) << std::oct << modeOf(target());
    EXPECT_EQ(readAll(target()), QByteArray("ABC\n"));
}

TEST_F(DownloadTest, EmptyBodyIsADeliveredEmptyFile)
{
    server.serve(QStringLiteral("/empty.txt"), QByteArray());
    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/empty.txt")), target()).delivered());
    EXPECT_EQ(readAll(target()), QByteArray());
}

// A failed transfer neither delivers nor disturbs what was already there, and
// leaves no temporary file behind; it says why it failed.
TEST_F(DownloadTest, FailuresLeaveTheOldFileAndSayWhy)
{
    server.status(QStringLiteral("/missing.txt"), 404);
    server.status(QStringLiteral("/gone.txt"), 410);
    server.status(QStringLiteral("/forbidden.txt"), 403);
    server.status(QStringLiteral("/broken.txt"), 500);
    server.status(QStringLiteral("/moved.txt"), 304, QByteArray());
    server.cut(QStringLiteral("/cut.txt"), QByteArray(4000, 'x'));
    server.hang(QStringLiteral("/hang.txt"));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/day.txt").arg(LocalHttpServer::refusingPort());
    // A server that greets first, in another protocol than TLS.
    LocalPop3Server pop3;
    pop3.chunkBytes = 64;

    struct Case {
        QString address;
        DownloadFailure failure;
        long status;
    };
    const Case cases[] = {
        {server.url(QStringLiteral("/missing.txt")), DownloadFailure::NotFound, 404},
        {server.url(QStringLiteral("/gone.txt")), DownloadFailure::NotFound, 410},
        {server.url(QStringLiteral("/forbidden.txt")), DownloadFailure::HttpStatus, 403},
        {server.url(QStringLiteral("/broken.txt")), DownloadFailure::HttpStatus, 500},
        {server.url(QStringLiteral("/moved.txt")), DownloadFailure::RedirectRefused, 304},
        {server.url(QStringLiteral("/cut.txt")), DownloadFailure::Cut, 200},
        {server.url(QStringLiteral("/hang.txt")), DownloadFailure::TimedOut, 0},
        {refused, DownloadFailure::Refused, 0},
        // This server speaks no TLS: it waits for a request that never comes.
        {QStringLiteral("https://127.0.0.1:%1/day.txt").arg(server.port()), DownloadFailure::TimedOut, 0},
        {QStringLiteral("https://127.0.0.1:%1/day.txt").arg(pop3.port()), DownloadFailure::SecureChannel, 0},
        {QStringLiteral("file://") + folder.file(QStringLiteral("tolvena.ini")), DownloadFailure::BadAddress, 0},
        {QStringLiteral("ftp://127.0.0.1/day.txt"), DownloadFailure::BadAddress, 0},
        {QStringLiteral("not an address"), DownloadFailure::BadAddress, 0},
        {QString(), DownloadFailure::BadAddress, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // Every transfer but the time-outs ends by itself, however slowly.
        Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs),
                           c.failure == DownloadFailure::TimedOut ? 300 : 20000);
        writeFile(target(), "stale");
        const DownloadResult result = DownloadUrlToFile(c.address, target());
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(readAll(target()), QByteArray("stale"));
        EXPECT_EQ(leftovers(), QStringList{QStringLiteral("day.txt")});
    }
    // Without an old file, a failure leaves no file at all.
    QFile::remove(target());
    EXPECT_FALSE(DownloadUrlToFile(server.url(QStringLiteral("/missing.txt")), target()).delivered());
    EXPECT_FALSE(QFile::exists(target()));
}

// The end of a body is known from its length or its closing chunk. Without
// either, the close of the connection is all there is, and a cut one looks
// the same: such a body counts only when its last line is whole.
TEST_F(DownloadTest, BodyWithoutAVerifiableEndCountsOnlyWithAWholeLastLine)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> serve;
        bool delivered;
    };
    const QByteArray whole = "TEF,20060109,10,11,10,10.5,2000\r\nSAN,20060109,12,13,11,12.5,300\r\n"
                             "ITX,20060109,30,31,29,30.5,150\r\n";
    const QByteArray cutShort = whole.left(80);
    const QByteArray noFinalLineEnd = whole.chopped(2);
    const Case cases[] = {
        {"unframed, whole", [&](const QString &p) { server.unframed(p, whole); }, true},
        {"unframed, LF only", [&](const QString &p) { server.unframed(p, "TEF,20060109,1,1,1,1,1\n"); }, true},
        {"unframed, empty", [&](const QString &p) { server.unframed(p, QByteArray()); }, true},
        {"unframed, cut after 80 bytes", [&](const QString &p) { server.unframed(p, cutShort); }, false},
        {"unframed, no final line end", [&](const QString &p) { server.unframed(p, noFinalLineEnd); }, false},
        {"chunked, whole", [&](const QString &p) { server.chunked(p, whole); }, true},
        {"chunked, no final line end", [&](const QString &p) { server.chunked(p, noFinalLineEnd); }, true},
        {"length given, no final line end", [&](const QString &p) { server.serve(p, noFinalLineEnd); }, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("/day%1.txt").arg(++n);
        c.serve(path);
        QFile::remove(target());
        EXPECT_EQ(DownloadUrlToFile(server.url(path), target()).failure,
                  c.delivered ? DownloadFailure::None : DownloadFailure::Cut);
        EXPECT_EQ(QFile::exists(target()), c.delivered);
        EXPECT_EQ(leftovers(), c.delivered ? QStringList{QStringLiteral("day.txt")} : QStringList());
    }
}

// A chunked reply whose connection closes before the closing chunk is cut,
// however whole its lines look.
TEST_F(DownloadTest, ChunkedReplyWithoutItsClosingChunkIsNotDelivered)
{
    const QByteArray whole = "TEF,20060109,10,11,10,10.5,2000\r\nSAN,20060109,12,13,11,12.5,300\r\n";
    server.chunked(QStringLiteral("/cut.txt"), whole, false);
    writeFile(target(), "stale");
    EXPECT_EQ(DownloadUrlToFile(server.url(QStringLiteral("/cut.txt")), target()).failure, DownloadFailure::Cut);
    EXPECT_EQ(readAll(target()), QByteArray("stale"));
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("day.txt")});
}

// Redirections are followed to the web address they name, relative or not;
// the body of the last answer is the one delivered.
TEST_F(DownloadTest, RedirectionsLeadToTheFileDelivered)
{
    struct Case {
        const char *what;
        int code;
        QByteArray location;
        DownloadFailure failure;
    };
    server.serve(QStringLiteral("/end.txt?d=060109"), "TEF,20060109,1,1,1,1,1\n");
    const QByteArray absolute = server.url(QStringLiteral("/end.txt?d=060109")).toLatin1();
    const Case cases[] = {
        {"301, relative", 301, "/end.txt?d=060109", DownloadFailure::None},
        {"302, absolute", 302, absolute, DownloadFailure::None},
        {"303, relative to the folder", 303, "end.txt?d=060109", DownloadFailure::None},
        {"307", 307, absolute, DownloadFailure::None},
        {"308", 308, absolute, DownloadFailure::None},
        {"300 is not followed", 300, absolute, DownloadFailure::RedirectRefused},
        {"without a location", 301, QByteArray(), DownloadFailure::RedirectRefused},
        {"to a file", 301, "file:///etc/hostname", DownloadFailure::RedirectRefused},
        {"to another scheme", 302, "ftp://127.0.0.1/end.txt", DownloadFailure::RedirectRefused},
        {"to a missing file", 302, "/nothing.txt", DownloadFailure::NotFound},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("/from%1.txt").arg(++n);
        if (c.location.isEmpty())
            server.status(path, c.code, QByteArray());
        else
            server.redirect(path, c.code, c.location);
        QFile::remove(target());
        const bool delivered = c.failure == DownloadFailure::None;
        EXPECT_EQ(DownloadUrlToFile(server.url(path), target()).failure, c.failure);
        EXPECT_EQ(readAll(target()), delivered ? QByteArray("TEF,20060109,1,1,1,1,1\n") : QByteArray("<missing>"));
        EXPECT_EQ(leftovers(), delivered ? QStringList{QStringLiteral("day.txt")} : QStringList());
    }
    // A chain through two redirections, and a loop, which ends.
    server.redirect(QStringLiteral("/first.txt"), 301, "/second.txt");
    server.redirect(QStringLiteral("/second.txt"), 302, absolute);
    server.redirect(QStringLiteral("/loop.txt"), 302, "/loop.txt");
    server.requests.clear();
    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/first.txt")), target()).delivered());
    EXPECT_EQ(server.requests, (QStringList{QStringLiteral("/first.txt"), QStringLiteral("/second.txt"),
                                            QStringLiteral("/end.txt?d=060109")}));
    QFile::remove(target());
    EXPECT_EQ(DownloadUrlToFile(server.url(QStringLiteral("/loop.txt")), target()).failure,
              DownloadFailure::RedirectRefused);
    EXPECT_FALSE(QFile::exists(target()));
}

// https reads answers as http does, from a server whose certificate is
// trusted; it never follows a redirection down to http.
TEST_F(DownloadTest, SecureAnswersAreReadOnlyFromATrustedServer)
{
    // The transfers below end by themselves; a handshake takes longer under
    // the sanitizers.
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    LocalTlsFront front(server.port());
    const QByteArray whole = "TEF,20060109,10,11,10,10.5,2000\r\nSAN,20060109,12,13,11,12.5,300\r\n";
    server.serve(QStringLiteral("/day.txt"), whole);
    server.chunked(QStringLiteral("/chunked.txt"), whole);
    server.chunked(QStringLiteral("/cut.txt"), whole, false);
    server.redirect(QStringLiteral("/down.txt"), 302, server.url(QStringLiteral("/day.txt")).toLatin1());
    server.redirect(QStringLiteral("/up.txt"), 302, front.url(QStringLiteral("/day.txt")).toLatin1());

    // A certificate the system does not know stops the transfer before the request.
    EXPECT_EQ(DownloadUrlToFile(front.url(QStringLiteral("/day.txt")), target()).failure, DownloadFailure::Certificate);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(leftovers(), QStringList());

    const TrustedTestCertificate trusted;
    struct Case {
        QString url;
        DownloadFailure failure;
    };
    const Case cases[] = {
        {front.url(QStringLiteral("/day.txt")), DownloadFailure::None},
        {front.url(QStringLiteral("/chunked.txt")), DownloadFailure::None},
        {front.url(QStringLiteral("/cut.txt")), DownloadFailure::Cut},
        {front.url(QStringLiteral("/down.txt")), DownloadFailure::RedirectRefused},
        {server.url(QStringLiteral("/up.txt")), DownloadFailure::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        QFile::remove(target());
        const bool delivered = c.failure == DownloadFailure::None;
        EXPECT_EQ(DownloadUrlToFile(c.url, target()).failure, c.failure);
        EXPECT_EQ(readAll(target()), delivered ? whole : QByteArray("<missing>"));
        EXPECT_EQ(leftovers(), delivered ? QStringList{QStringLiteral("day.txt")} : QStringList());
    }
}

// A handler run during the wait (a cancel button) stops the transfer at once,
// long before its time-out; what had arrived is thrown away.
TEST_F(DownloadTest, AbortStopsTheTransferUnderWay)
{
    // Longer than the test takes: the transfer must end by the abort.
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    server.stall(QStringLiteral("/slow.txt"), QByteArray(4000, 'x'));
    bool underWayBefore = false, underWayAfter = true;
    server.onRequest = [&](const QString &) {
        underWayBefore = DownloadUnderWay();
        AbortDownload();
        underWayAfter = DownloadUnderWay();
    };
    writeFile(target(), "stale");

    EXPECT_EQ(DownloadUrlToFile(server.url(QStringLiteral("/slow.txt")), target()).failure, DownloadFailure::Aborted);
    EXPECT_EQ(readAll(target()), QByteArray("stale"));
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("day.txt")});
    EXPECT_TRUE(underWayBefore);
    EXPECT_FALSE(underWayAfter);
    EXPECT_FALSE(DownloadUnderWay());

    // With nothing under way an abort does nothing, and the next transfer runs.
    server.onRequest = nullptr;
    AbortDownload();
    server.serve(QStringLiteral("/a.txt"), "x\n");
    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/a.txt")), target()).delivered());
    EXPECT_EQ(readAll(target()), QByteArray("x\n"));
}

// A body longer than `download/maxbytes` is not delivered, whether it
// announces its length or only ends; one of the limit's length is.
TEST_F(DownloadTest, BodyOverTheLimitIsNotDelivered)
{
    Settings::setValue(QString::fromLatin1(DownloadSettings::MaxBytes), 1000);
    const QByteArray atLimit = QByteArray(999, 'x') + '\n';
    const QByteArray overLimit = QByteArray(1000, 'x') + '\n';
    struct Case {
        const char *what;
        std::function<void(const QString &, const QByteArray &)> serve;
    };
    const Case framings[] = {
        {"with a length", [&](const QString &p, const QByteArray &b) { server.serve(p, b); }},
        {"chunked", [&](const QString &p, const QByteArray &b) { server.chunked(p, b); }},
        {"unframed", [&](const QString &p, const QByteArray &b) { server.unframed(p, b); }},
    };
    int n = 0;
    for (const Case &c : framings) {
        for (const QByteArray &body : {atLimit, overLimit}) {
            const bool delivered = body.size() <= 1000;
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(body.size()) + " bytes");
            const QString path = QStringLiteral("/big%1.txt").arg(++n);
            c.serve(path, body);
            writeFile(target(), "stale");
            EXPECT_EQ(DownloadUrlToFile(server.url(path), target()).failure,
                      delivered ? DownloadFailure::None : DownloadFailure::TooLarge);
            EXPECT_EQ(readAll(target()), delivered ? body : QByteArray("stale"));
            EXPECT_EQ(leftovers(), QStringList{QStringLiteral("day.txt")});
        }
    }
    // The program ships the limit the code falls back to.
    EXPECT_EQ(Settings::defaultValue(QString::fromLatin1(DownloadSettings::MaxBytes)).toLongLong(),
              DownloadSettings::DefaultMaxBytes);
}

// A body over the limit is given up as it comes, not at its end: each server
// below holds its connection open after what it sent, so only the limit can
// end the transfer before the guard aborts it.
TEST_F(DownloadTest, BodyOverTheLimitIsGivenUpBeforeItEnds)
{
    Settings::setValue(QString::fromLatin1(DownloadSettings::MaxBytes), 3000);
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 120000);
    // Announces 4000 bytes and sends 2000: refused on its length alone.
    server.stall(QStringLiteral("/announced.txt"), QByteArray(4000, 'x'));
    // Sends 4000 bytes without a length.
    server.stallUnframed(QStringLiteral("/endless.txt"), QByteArray(4000, 'x'));
    for (const QString &path : {QStringLiteral("/announced.txt"), QStringLiteral("/endless.txt")}) {
        SCOPED_TRACE(path.toStdString());
        bool guardFired = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            guardFired = true;
            AbortDownload();
        });
        guard.start(30000);
        writeFile(target(), "stale");
        EXPECT_EQ(DownloadUrlToFile(server.url(path), target()).failure, DownloadFailure::TooLarge);
        EXPECT_FALSE(guardFired);
        EXPECT_EQ(readAll(target()), QByteArray("stale"));
        EXPECT_EQ(leftovers(), QStringList{QStringLiteral("day.txt")});
    }
}

// Behind a proxy named in http_proxy, a host only the proxy can reach is
// asked through it: the request names the whole address and the proxy's
// answer is delivered.
TEST_F(DownloadTest, ProxyOfTheEnvironmentCarriesTheRequest)
{
    // A proxy that reaches one host of a domain that never resolves.
    LocalHttpServer proxy;
    const QString address = QStringLiteral("http://cierres.invalid/cierres/060109.txt");
    proxy.serve(address, "ABC,20060109,1,2,3,4,5\n");
    const EnvironmentValue viaProxy("http_proxy", proxy.url().toLatin1());

    EXPECT_TRUE(DownloadUrlToFile(address, target()).delivered());
    EXPECT_EQ(readAll(target()), QByteArray("ABC,20060109,1,2,3,4,5\n"));
    EXPECT_EQ(proxy.requests, QStringList{address});
    EXPECT_TRUE(server.requests.isEmpty());
}

// Waits nest, so two transfers never overlap: a transfer asked for during a
// yielding one's wait takes its place when it is a normal one, and every
// other transfer asked for during a wait is refused at once.
TEST_F(DownloadTest, ATransferAskedForDuringAnothersWaitTakesThePlaceOfAYieldingOneOnly)
{
    // Longer than the test takes: the waiting transfer ends by yielding or
    // by the abort below.
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    server.hang(QStringLiteral("/slow.txt"));
    server.serve(QStringLiteral("/other.txt"), "x\n");
    const QString other = folder.file(QStringLiteral("other.txt"));
    struct Case {
        const char *what;
        DownloadPriority waiting, asked;
        bool takesItsPlace;
    };
    const Case cases[] = {
        {"normal during yielding", DownloadPriority::Yielding, DownloadPriority::Normal, true},
        {"yielding during yielding", DownloadPriority::Yielding, DownloadPriority::Yielding, false},
        {"normal during normal", DownloadPriority::Normal, DownloadPriority::Normal, false},
        {"yielding during normal", DownloadPriority::Normal, DownloadPriority::Yielding, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(other);
        server.requests.clear();
        DownloadResult asked;
        bool waitingAfter = c.takesItsPlace;
        server.onRequest = [&](const QString &path) {
            if (path != QLatin1String("/slow.txt"))
                return;
            asked = DownloadUrlToFile(server.url(QStringLiteral("/other.txt")), other, c.asked);
            waitingAfter = DownloadUnderWay();
            AbortDownload();
        };
        writeFile(target(), "stale");
        EXPECT_EQ(DownloadUrlToFile(server.url(QStringLiteral("/slow.txt")), target(), c.waiting).failure,
                  DownloadFailure::Aborted);
        EXPECT_EQ(asked.failure, c.takesItsPlace ? DownloadFailure::None : DownloadFailure::Busy);
        EXPECT_EQ(readAll(other), c.takesItsPlace ? QByteArray("x\n") : QByteArray("<missing>"));
        // A transfer that yielded is over, though its call returns only now.
        EXPECT_EQ(waitingAfter, !c.takesItsPlace);
        EXPECT_EQ(readAll(target()), QByteArray("stale"));
        EXPECT_EQ(server.requests, c.takesItsPlace ? QStringList({"/slow.txt", "/other.txt"}) : QStringList{"/slow.txt"});
    }
}

TEST_F(DownloadTest, TargetInAMissingFolderFails)
{
    server.serve(QStringLiteral("/a.txt"), "x");
    EXPECT_EQ(DownloadUrlToFile(server.url(QStringLiteral("/a.txt")), folder.file(QStringLiteral("nofolder/a.txt"))).failure,
              DownloadFailure::LocalFile);
    EXPECT_TRUE(server.requests.isEmpty());
}

// A timer that fires while a transfer waits may not start another one.
TEST_F(DownloadTest, CallMadeWhileWaitingReturnsFalseAtOnce)
{
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 300);
    server.hang(QStringLiteral("/slow.txt"));
    server.serve(QStringLiteral("/other.txt"), "x");
    int nestedCalls = 0;
    DownloadResult nestedResult{DownloadFailure::None};
    QTimer::singleShot(0, [&] {
        ++nestedCalls;
        nestedResult = DownloadUrlToFile(server.url(QStringLiteral("/other.txt")), folder.file(QStringLiteral("other.txt")));
    });

    EXPECT_EQ(DownloadUrlToFile(server.url(QStringLiteral("/slow.txt")), target()).failure, DownloadFailure::TimedOut);
    EXPECT_EQ(nestedCalls, 1);
    EXPECT_EQ(nestedResult.failure, DownloadFailure::Busy);
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("/slow.txt")});
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("other.txt"))));

    // The guard is released afterwards.
    EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/other.txt")), folder.file(QStringLiteral("other.txt"))).delivered());
}

} // namespace
