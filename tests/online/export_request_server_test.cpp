// The local socket that hands texts over to the quote history hook: one
// text per connection, an answer once the hook is idle again, and a socket
// file that only its user can reach.
#include "online/ExportRequestServer.h"
#include "support/LocalPop3Server.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Sends the request in the given pieces and returns everything the server
// answered until it closed the connection.
QByteArray ask(const QString &path, const QList<QByteArray> &pieces)
{
    QLocalSocket client;
    client.connectToServer(path);
    if (!client.waitForConnected(0) && client.state() != QLocalSocket::ConnectedState)
        return "<refused>";
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&client, &QLocalSocket::readyRead, &loop, [&] { answer += client.readAll(); });
    QObject::connect(&client, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    // A safety net only: a server that never answers fails the test instead of hanging it.
    QTimer::singleShot(20000, &loop, [&] {
        ADD_FAILURE() << "no answer";
        loop.quit();
    });
    for (const QByteArray &piece : pieces) {
        client.write(piece);
        client.flush();
        QCoreApplication::processEvents();
    }
    if (client.state() != QLocalSocket::UnconnectedState)
        loop.exec();
    return answer + client.readAll();
}

struct Server {
    QTemporaryDir dir;
    QStringList handed;
    ExportRequestServer server{[this](const QString &text) {
        handed << text;
        return text != QLatin1String("mal");
    }};
    QString path() const { return dir.filePath(QStringLiteral("hook.sock")); }
};

TEST(ExportRequests, EachConnectionHandsOneTextOverAndHearsHowItWent)
{
    Server s;
    ASSERT_TRUE(s.server.listen(s.path()));
    const struct {
        QList<QByteArray> pieces;
        QByteArray answer;
        QStringList handed;
    } cases[] = {
        {{"TEF\n"}, "TIKER\n", {"TEF"}},
        {{"mal\r\n"}, "TIKER ERROR\n", {"mal"}},
        {{"XXX", "XX\n"}, "TIKER\n", {"XXXXX"}},
        // One text per connection: what follows the first line is not handed over.
        {{"SAN\nBBVA\n"}, "TIKER\n", {"SAN"}},
        {{"\n"}, "TIKER\n", {""}},
        // Too long a line, or one that is not UTF-8, is answered without a hand-over.
        {{QByteArray(ExportRequestServer::MaxRequestBytes, 'A')}, "TIKER ERROR\n", {}},
        {{QByteArray(ExportRequestServer::MaxRequestBytes + 10, 'A') + "\n"}, "TIKER ERROR\n", {}},
        {{"Espa\xf1" "a\n"}, "TIKER ERROR\n", {}},
    };
    for (const auto &c : cases) {
        s.handed.clear();
        EXPECT_EQ(ask(s.path(), c.pieces), c.answer) << c.pieces.first().left(20).toStdString();
        EXPECT_EQ(s.handed, c.handed) << c.pieces.first().left(20).toStdString();
    }
}

TEST(ExportRequests, TheSocketIsThisUsersAndNeverTakesAnotherOnesPlace)
{
    Server s;
    ASSERT_TRUE(s.server.listen(s.path()));
    const QFileInfo socket(s.path());
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions()) << "reachable by its user only";

    // A second program cannot take the place of one that serves.
    Server other;
    EXPECT_FALSE(other.server.listen(s.path()));
    EXPECT_EQ(ask(s.path(), {"TEF\n"}), "TIKER\n");
    EXPECT_EQ(s.handed, QStringList{"TEF"});
    EXPECT_TRUE(other.handed.isEmpty());

    // Something that is no socket is never removed to make room.
    const QString file = s.dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    EXPECT_FALSE(other.server.listen(file));
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(ExportRequests, ASocketLeftBehindByAnEndedRunIsReplaced)
{
    Server s;
    // A socket file that nobody listens on any more.
    const QByteArray name = QFile::encodeName(s.path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(s.path()));

    ASSERT_TRUE(s.server.listen(s.path()));
    EXPECT_EQ(ask(s.path(), {"ITX\n"}), "TIKER\n");
    EXPECT_EQ(s.handed, QStringList{"ITX"});
}

// The hook may wait in a loop of its own (an error box shown over the
// window); a program that gives up meanwhile and closes its connection
// leaves the server whole, answering the next one.
TEST(ExportRequests, AProgramThatGivesUpDuringAHandOverLeavesTheServerWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hook.sock"));
    QStringList handed;
    QLocalSocket leaving;
    ExportRequestServer *self = nullptr;
    bool connectionOutlivedItsClose = false;
    ExportRequestServer server([&](const QString &text) {
        handed << text;
        if (text == QLatin1String("TEF")) {
            // The server's end of this very connection, whose readyRead
            // brought the text and is still under way.
            const QList<QLocalSocket *> open = self->findChildren<QLocalSocket *>();
            EXPECT_EQ(open.size(), 1);
            const QPointer<QLocalSocket> served = open.value(0);
            leaving.abort();
            runEventsUntil([&] { return !served || served->state() == QLocalSocket::UnconnectedState; });
            QCoreApplication::processEvents(); // and whatever its close left for later
            connectionOutlivedItsClose = !served.isNull();
        }
        return true;
    });
    self = &server;
    ASSERT_TRUE(server.listen(path));
    leaving.connectToServer(path);
    ASSERT_TRUE(leaving.waitForConnected(0) || leaving.state() == QLocalSocket::ConnectedState);
    leaving.write("TEF\n");
    leaving.flush();
    runEventsUntil([&] { return leaving.state() == QLocalSocket::UnconnectedState; });

    EXPECT_TRUE(connectionOutlivedItsClose) << "a connection was deleted under its own readyRead";
    EXPECT_EQ(ask(path, {"SAN\n"}), "TIKER\n");
    EXPECT_EQ(handed, QStringList({"TEF", "SAN"}));
    // Closed connections are not kept for ever.
    EXPECT_TRUE(runEventsUntil([&] { return server.findChildren<QLocalSocket *>().isEmpty(); }));
}

// A program that goes on sending after its request while the hand-over
// waits in a loop of its own: what follows the request is never read, and
// the server's end of the connection holds no more than a request's bytes,
// however much is sent; the program still hears the answer.
TEST(ExportRequests, WhatFollowsTheRequestWaitsWithTheSender)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hook.sock"));
    QLocalSocket sender;
    ExportRequestServer *self = nullptr;
    qint64 held = 0;
    int turns = 0;
    ExportRequestServer server([&](const QString &) {
        const QPointer<QLocalSocket> served = self->findChildren<QLocalSocket *>().value(0);
        // The sender pushes more whenever the network has taken what it sent.
        QTimer turn;
        turn.setInterval(0);
        QObject::connect(&turn, &QTimer::timeout, [&] {
            ++turns;
            if (served)
                held = std::max(held, served->bytesAvailable());
            if (sender.bytesToWrite() == 0)
                sender.write(QByteArray(64 * 1024, 'x'));
        });
        turn.start();
        runEventsUntil([&] { return turns >= 200; });
        return true;
    });
    self = &server;
    ASSERT_TRUE(server.listen(path));
    sender.connectToServer(path);
    ASSERT_TRUE(sender.waitForConnected(0) || sender.state() == QLocalSocket::ConnectedState);
    qint64 sent = 0;
    QObject::connect(&sender, &QIODevice::bytesWritten, [&](qint64 bytes) { sent += bytes; });
    sender.write("TEF\n");
    QByteArray answer;
    QObject::connect(&sender, &QLocalSocket::readyRead, [&] { answer += sender.readAll(); });
    runEventsUntil([&] { return answer == "TIKER\n"; });
    EXPECT_EQ(turns, 200);
    EXPECT_GT(sent, ExportRequestServer::MaxRequestBytes) << "the sender went on past the request";
    EXPECT_LE(held, ExportRequestServer::MaxRequestBytes);
}

} // namespace
