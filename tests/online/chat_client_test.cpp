// The chat client over a real TCP connection to a chat server of the test's
// own on 127.0.0.1.
#include "online/ChatClient.h"
#include "online/ChatProtocol.h"

#include "online/ChatWire.h"
#include "support/LocalChatServer.h"
#include "support/LocalHttpServer.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"
#include "platform/Settings.h"

#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Each test gets its own local server and client. The two counters count the client's signals, so
// a test can wait for a transition and also check that it happened exactly once.
struct ChatClientTest : ::testing::Test {
    LocalChatServer server;
    ChatClient client;
    int connects = 0, disconnects = 0;

    ChatClientTest()
    {
        // The client takes its version from this callback, so a "ver" request is answered with
        // kChatVersion, which the tests compare byte for byte.
        client.version = [] { return kChatVersion; };
        // The quiet spell ends only when a test calls the timer's tick.
        client.quietTimer().setInterval(std::numeric_limits<int>::max());
        QObject::connect(&client, &ChatClient::connected, [this] { ++connects; });
        QObject::connect(&client, &ChatClient::disconnected, [this] { ++disconnects; });
    }

    // Connects as `nick` and waits until the server has the announcement.
    void join(const QString &nick)
    {
        ASSERT_TRUE(client.connectToServer(QStringLiteral("127.0.0.1"), server.port(), nick));
        const QByteArray announcement = ChatProtocol::nickAnnouncement(nick);
        // The wait needs connects to be exactly 1, so a test that joins a second time must first
        // reset the counter, as TheNickRefused does.
        ASSERT_TRUE(LocalChatServer::waitFor([&] { return connects == 1 && server.received.endsWith(announcement); }));
    }
    void serverSends(const char *text) { server.send(wire(text)); }
    // The expected text goes through lines(), so "~" here stands for CR LF, as in ChatWire.
    bool logEndsWith(const QString &text) const { return client.session().log().endsWith(lines(text)); }
};

TEST_F(ChatClientTest, AConversation)
{
    join(QStringLiteral("Pepe"));
    // The server receives "nik" followed by the nick, with no separator after it.
    EXPECT_EQ(server.received, "nikPepe");
    EXPECT_EQ(client.session().log(), QString()) << "the log is emptied on connection";
    EXPECT_FALSE(client.connectToServer(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("Otro")))
        << "one connection at a time";

    server.received.clear();
    // Five messages arrive together, each ended by the separator: two users joining, a chat line,
    // a version request and "spl".
    serverSends("ni+Ana|ni+Luis|say<Ana> hola, Pepe|ver|spl|");
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received.endsWith(wire("spl|")); }));
    // The version reply has no separator of its own, and "spl" is sent back with one. The accented
    // letter in the version reaches the wire as a single byte.
    EXPECT_EQ(server.received, wire("verTolvena Pelmaro 2.007 - Revisi\xf3n  1spl|"));
    EXPECT_EQ(client.session().users(), (QStringList{"Ana", "Luis"}));
    // Each logged line is preceded by CR LF, which is why the expected log starts with "~".
    EXPECT_EQ(client.session().log(), lines("~<Ana> hola, Pepe"));

    server.received.clear();
    EXPECT_TRUE(client.sendLine(QStringLiteral("buenas")));
    // The client sends its own line as "say" with its nick in angle brackets, and logs it locally
    // without any echo from the server.
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == "say<Pepe> buenas"; }));
    EXPECT_EQ(client.session().log(), lines("~<Ana> hola, Pepe~<Pepe> buenas"));

    server.closeClient();
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return disconnects > 0; }));
    // After the server closes, "Desconectado" is added to the log and the user list is emptied.
    EXPECT_EQ(client.session().log(), lines("~<Ana> hola, Pepe~<Pepe> buenas~Desconectado"));
    EXPECT_TRUE(client.session().users().isEmpty());
    EXPECT_FALSE(client.sendLine(QStringLiteral("¿hola?")));
    // A send that fails because the client is disconnected logs "Sin Conexión..." with no space
    // before the dots, unlike the message after a refused connection.
    EXPECT_TRUE(logEndsWith("~Desconectado~Sin Conexión..."));
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(connects, 1);
}

TEST_F(ChatClientTest, MessagesSplitAcrossArrivals)
{
    join(QStringLiteral("Pepe"));
    serverSends("ni+An");
    // "ni+An" has no separator yet, so it waits as pending and the quiet timer starts.
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return client.session().hasPending(); }));
    EXPECT_TRUE(client.quietTimer().isActive()) << "the rest is awaited for a while";
    EXPECT_TRUE(client.session().users().isEmpty());
    serverSends("a|say<Ana> medio ");
    // "a|" completes "ni+Ana". The "medio " that follows waits until "mensaje|" ends it.
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return client.session().users() == QStringList{"Ana"}; }));
    serverSends("mensaje|say<Ana> otro|");
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return logEndsWith("~<Ana> otro"); }));
    EXPECT_EQ(client.session().log(), lines("~<Ana> medio mensaje~<Ana> otro"));
    // Once nothing is pending, the timer is stopped.
    EXPECT_FALSE(client.quietTimer().isActive());

    // A last message that never gets its separator is read once the server
    // has gone quiet (the timer's tick, called here).
    serverSends("ver");
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return client.session().hasPending(); }));
    server.received.clear();
    // The tick treats the pending "ver" as a complete message, and the client answers it.
    client.quietTimeout();
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == ChatProtocol::versionReply(kChatVersion); }));
}

// A burst of thousands of messages in one arrival: the view is told of at
// most a turn's messages at a time, and the window's own events run between
// turns (a zero timer armed at the first turn fires before the last); every
// message is handled, in order, and every version asked for is answered.
TEST_F(ChatClientTest, ABurstIsHandledInTurnsWithTheWindowAnsweringBetween)
{
    join(QStringLiteral("Pepe"));
    qsizetype told = 0, mostInOneTurn = 0, toldWhenWindowRan = -1;
    ChatSession::Listener listener;
    // Each call reports only the lines added by that turn. told sums them, and mostInOneTurn keeps
    // the largest single batch.
    listener.logChanged = [&](qsizetype, const QStringList &appended) {
        // The zero timer is armed on the first turn only. When it runs, it records how many lines
        // had been told, which shows the event loop ran in the middle of the burst.
        if (told == 0)
            QTimer::singleShot(0, &client, [&] { toldWhenWindowRan = told; });
        told += appended.size();
        mostInOneTurn = std::max(mostInOneTurn, appended.size());
    };
    client.session().setListener(listener);

    const int lines = 3000;
    QByteArray burst;
    for (int i = 0; i < lines; ++i)
        burst += "say<Ana> " + QByteArray::number(i) + (i % 10 == 0 ? "\xA0ver\xA0" : "\xA0");
    server.received.clear();
    server.send(burst);
    // turnDue being false means no further turn is queued, so the whole burst has been processed.
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return told == lines && !client.turnDue(); }));
    EXPECT_TRUE(logEndsWith(QStringLiteral("~<Ana> %1").arg(lines - 1)));
    EXPECT_LE(mostInOneTurn, ChatSession::MaxMessagesPerTurn);
    EXPECT_GE(toldWhenWindowRan, 0);
    EXPECT_LT(toldWhenWindowRan, lines) << "the window waited for the whole burst";
    ASSERT_TRUE(LocalChatServer::waitFor(
        [&] { return server.received.size() == (lines / 10) * ChatProtocol::versionReply(kChatVersion).size(); }));
    EXPECT_EQ(server.received, ChatProtocol::versionReply(kChatVersion).repeated(lines / 10));
}

TEST_F(ChatClientTest, TheNickRefused)
{
    join(QStringLiteral("Pepe"));
    // "nok" refuses the nick. The "say tarde" that follows in the same arrival never reaches the
    // log.
    serverSends("ni+Ana|nok|say tarde|");
    // Waiting until the server has no client shows that the client closed the connection itself.
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return disconnects > 0 && !server.hasClient(); }));
    EXPECT_EQ(client.session().log(), lines("~Conexión rechazada. Nombre de usuario en uso~Desconectado"));
    EXPECT_TRUE(client.session().users().isEmpty());
    EXPECT_EQ(client.socket().state(), QAbstractSocket::UnconnectedState);
    // The refusal and the socket closing afterwards raise only one disconnected signal between
    // them.
    EXPECT_EQ(disconnects, 1) << "the socket's own close adds nothing";

    // Entering again works.
    server.received.clear();
    connects = 0;
    join(QStringLiteral("Pepe2"));
    EXPECT_EQ(server.received, "nikPepe2");
    // The server has now accepted a second connection.
    EXPECT_EQ(server.connections, 2);
}

TEST_F(ChatClientTest, ServerClosesWithAnUnendedMessage)
{
    join(QStringLiteral("Pepe"));
    serverSends("say<Ana> hasta luego");
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return client.session().hasPending(); }));
    server.closeClient();
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return disconnects > 0; }));
    // On close, the pending bytes are handled as a final message before "Desconectado" is logged.
    EXPECT_EQ(client.session().log(), lines("~<Ana> hasta luego~Desconectado"));
}

TEST_F(ChatClientTest, ARefusedConnectionReportsNothing)
{
    bool gaveUp = false;
    // scope is declared after gaveUp, so it is destroyed first, which ends the connection before
    // the flag it captures goes away.
    QObject scope;
    QObject::connect(&client.socket(), &QAbstractSocket::stateChanged, &scope, [&](QAbstractSocket::SocketState state) {
        gaveUp = gaveUp || state == QAbstractSocket::UnconnectedState;
    });
    // The call succeeds even though the port refuses; the refusal only arrives later, through the
    // socket's state change.
    ASSERT_TRUE(client.connectToServer(QStringLiteral("127.0.0.1"), LocalHttpServer::refusingPort(),
                                       QStringLiteral("Pepe")));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return gaveUp; }));
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(disconnects, 0);
    // A refused attempt raises neither signal. The log holds only "Sin Conexión ..." with a space
    // before the dots.
    EXPECT_EQ(client.session().log(), QStringLiteral("Sin Conexión ..."));
    // Nothing is held up: the next try connects.
    join(QStringLiteral("Pepe"));
    EXPECT_EQ(server.received, "nikPepe");

    ChatClient nowhere;
    // A host made only of blanks is rejected at once, and the socket never leaves its unconnected
    // state.
    EXPECT_FALSE(nowhere.connectToServer(QStringLiteral("  "), 6000, QStringLiteral("Pepe"))) << "no host";
    EXPECT_EQ(nowhere.socket().state(), QAbstractSocket::UnconnectedState);
}

} // namespace

namespace {

TEST(ChatClientSettings, HostAndPort)
{
    TestProgramFolder folder(false);
    EXPECT_EQ(ChatClient::serverHost(), QString()) << "no host is shipped";
    EXPECT_EQ(ChatClient::serverPort(), 6000);
    // The port text is trimmed. Anything outside 1 to 65535 or not a number falls back to 6000:
    // "65536" gives 6000, while " 7000 " gives 7000.
    const struct {
        const char *written;
        quint16 port;
    } table[] = {{"6001", 6001}, {" 7000 ", 7000}, {"65535", 65535}, {"", 6000},
                 {"0", 6000},    {"65536", 6000}, {"-1", 6000},      {"seis mil", 6000}};
    for (const auto &row : table) {
        Settings::setValue(QStringLiteral("chat/port"), QString::fromLatin1(row.written));
        EXPECT_EQ(ChatClient::serverPort(), row.port) << row.written;
    }
    // The host is trimmed in the same way.
    Settings::setValue(QStringLiteral("chat/host"), QStringLiteral(" chat.example.org "));
    EXPECT_EQ(ChatClient::serverHost(), QStringLiteral("chat.example.org"));
}

} // namespace
