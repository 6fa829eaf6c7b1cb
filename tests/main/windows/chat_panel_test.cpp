// The chat tab of the main window against a chat server of the test's own:
// the login panel, Enter to send, Up to recall, the log and the user list.
#include "main/windows/ChatPanel.h"
#include "main/windows/MainWindow.h"

#include "online/ChatClient.h"
#include "online/ChatProtocol.h"
#include "online/ChatSession.h"
#include "platform/Settings.h"
#include "support/LocalChatServer.h"
#include "support/LocalHttpServer.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <iterator>
#include <limits>
#include <memory>

namespace {

QByteArray wire(QByteArray text)
{
    text.replace('|', '\xA0');
    return text;
}

struct ChatTab : ProgramFixture {
    LocalChatServer server;
    std::unique_ptr<MainWindow> p;
    ChatPanel *c = nullptr;

    void SetUp() override
    {
        Settings::setValue(QStringLiteral("chat/host"), QStringLiteral("127.0.0.1"));
        Settings::setValue(QStringLiteral("chat/port"), server.port());
        g().internet = true;
        p = std::make_unique<MainWindow>();
        c = p->chatPanel;
        // The quiet spell's timer is left to the tests (no message here ever
        // waits for its end on a local connection).
        c->Winsock1->quietTimer().setInterval(std::numeric_limits<int>::max());
        p->show();
        p->activateWindow();
        QApplication::setActiveWindow(p.get());
        p->Pestanas_Click(8);
    }
    void TearDown() override { p.reset(); }

    void key(QWidget *w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    // Types a line into Charla and presses Enter.
    void say(const QString &line)
    {
        c->Charla->setText(line);
        key(c->Charla, Qt::Key_Return);
    }
    QStringList logLines() const { return c->Chat->toPlainText().split(QLatin1Char('\n')); }
    QStringList users() const
    {
        QStringList out;
        for (int i = 0; i < c->UsuariosChat->count(); ++i)
            out << c->UsuariosChat->item(i)->text();
        return out;
    }
    void enter(const QString &nick)
    {
        c->Nickchat->setText(nick);
        clickWidget(c->EntrarAlChat);
    }
};

TEST_F(ChatTab, ThePanelAsItStarts)
{
    EXPECT_TRUE(c->Chat->isVisible()) << "the tab shows the chat panel";
    EXPECT_EQ(c->Label3->text(), QStringLiteral("   Charla      [ v.0126 ]     "));
    EXPECT_EQ(c->Chat->toPlainText(), QStringLiteral("Sin Conexión ..."));
    EXPECT_TRUE(c->EntradaChat->isVisible());
    EXPECT_EQ(c->EntrarAlChat->text(), QStringLiteral("Entrar"));
    EXPECT_EQ(c->PaswordChat->echoMode(), QLineEdit::Password);
    EXPECT_EQ(c->UsuariosChat->count(), 0);
    for (QWidget *w : std::initializer_list<QWidget *>{c->Chat, c->Charla, c->UsuariosChat, c->EntradaChat})
        EXPECT_EQ(w->parentWidget(), p->MarcoChat) << w->objectName().toStdString();

    // Enter in the nick box moves on to the e-mail box.
    c->Nickchat->setFocus();
    key(c->Nickchat, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c->EmailChat);

    // The pointer over "Entrar" draws the line under it; over "Clave" it goes.
    LineShape *line = qobject_cast<LineShape *>(p->Subralla.value(3));
    ASSERT_TRUE(line);
    moveOverWidget(c->EntrarAlChat);
    EXPECT_TRUE(line->isVisible());
    moveOverWidget(c->Label7);
    EXPECT_FALSE(line->isVisible());
}

TEST_F(ChatTab, EntrarRefusesWithoutInternetOrNick)
{
    const struct {
        bool internet;
        QString nick;
        QString box;
    } table[] = {
        {false, "Pepe", "No se detecta conexión a internet, no es posible acceder a esta opción"},
        {false, "", "No se detecta conexión a internet, no es posible acceder a esta opción"},
        {true, "", "Debe especificar un Nick"},
        {true, "   ", "Debe especificar un Nick"},
        {true, QString::fromUtf8("\u00A0\t"), "Debe especificar un Nick"},
    };
    for (const auto &row : table) {
        fake->boxes.clear();
        g().internet = row.internet;
        enter(row.nick);
        ASSERT_EQ(fake->boxes.size(), 1u) << row.box.toStdString();
        EXPECT_EQ(fake->boxes[0].prompt, row.box);
        EXPECT_EQ(fake->boxes[0].style, 48);
        EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(c->Winsock1->socket().state(), QAbstractSocket::UnconnectedState) << "no connection is tried";
    }
}

TEST_F(ChatTab, AConversation)
{
    c->EmailChat->setText(QStringLiteral("pepe@example.org"));
    c->PaswordChat->setText(QStringLiteral("clave-secreta-7"));
    enter(QStringLiteral(" Pepe "));
    EXPECT_TRUE(fake->boxes.empty());
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == "nik Pepe "; }))
        << "the nick goes out as typed, blanks included";
    EXPECT_FALSE(c->EntradaChat->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), c->Charla);
    EXPECT_EQ(c->Chat->toPlainText(), QString());

    server.send(wire("ni+Ana|ni+Luis|say<Ana> hola, Pepe|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return users().size() == 2; }));
    EXPECT_EQ(users(), (QStringList{"Ana", "Luis"}));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return logLines().back() == QStringLiteral("<Ana> hola, Pepe"); }));

    server.received.clear();
    say(QStringLiteral("¿qué tal?"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == wire("say< Pepe > \xbfqu\xe9 tal?"); }));
    EXPECT_EQ(logLines().back(), QStringLiteral("< Pepe > ¿qué tal?"));
    EXPECT_EQ(c->Charla->text(), QString());
    EXPECT_EQ(c->UltimaCharla, QStringLiteral("¿qué tal?"));

    // Up brings the last line back into an empty box only.
    c->Charla->setText(QStringLiteral("otra"));
    key(c->Charla, Qt::Key_Up);
    EXPECT_EQ(c->Charla->text(), QStringLiteral("otra"));
    c->Charla->clear();
    key(c->Charla, Qt::Key_Up);
    EXPECT_EQ(c->Charla->text(), QStringLiteral("¿qué tal?"));
    EXPECT_EQ(c->Charla->cursorPosition(), c->Charla->text().size());

    // An empty line goes out all the same.
    server.received.clear();
    say(QString());
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == "say< Pepe > "; }));

    server.send(wire("ni-Ana|nok|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return c->EntradaChat->isVisible(); }));
    const QStringList log = logLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{"Conexión rechazada. Nombre de usuario en uso", "Desconectado"}));
    EXPECT_EQ(c->UsuariosChat->count(), 0);
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return !server.hasClient(); }));
    EXPECT_EQ(c->Chat->toPlainText().count(QStringLiteral("Desconectado")), 1);

    // Neither the password nor the e-mail address ever left the panel.
    for (const QString &secret : {c->PaswordChat->text(), c->EmailChat->text()}) {
        EXPECT_FALSE(server.transcript.contains(secret.toLatin1()));
        EXPECT_FALSE(c->Chat->toPlainText().contains(secret));
    }
}

TEST_F(ChatTab, TheServerCloses)
{
    enter(QStringLiteral("Pepe"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == "nikPepe"; }));
    server.send(wire("ni+Ana|say<Ana> adi\xf3s|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return users() == QStringList{"Ana"}; }));
    server.closeClient();
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return c->EntradaChat->isVisible(); }));
    EXPECT_EQ(c->Chat->toPlainText(), QStringLiteral("\n<Ana> adiós\nDesconectado"));
    EXPECT_EQ(c->UsuariosChat->count(), 0);
}

// A server that announces thousands of nicks in batches and sends thousands
// of lines: the user list is touched one entry at a time (counted as rows
// the list's model inserts and removes), and the list and the log keep only
// the newest entries.
TEST_F(ChatTab, ThousandsOfUsersTouchTheListOneEntryAtATime)
{
    enter(QStringLiteral("Pepe"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == "nikPepe"; }));
    qsizetype inserted = 0, removed = 0, resets = 0;
    QAbstractItemModel *model = c->UsuariosChat->model();
    QObject scope;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &scope,
                     [&](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &scope,
                     [&](const QModelIndex &, int first, int last) { removed += last - first + 1; });
    QObject::connect(model, &QAbstractItemModel::modelReset, &scope, [&] { ++resets; });

    const int nicks = 2500;
    for (int batch = 0; batch < nicks; batch += 250) {
        QByteArray arrival;
        for (int i = batch; i < batch + 250; ++i)
            arrival += "ni+u" + QByteArray::number(i) + '\xA0';
        server.send(arrival);
    }
    ASSERT_TRUE(LocalChatServer::waitFor(
        [&] { return c->UsuariosChat->count() > 0 && c->UsuariosChat->item(c->UsuariosChat->count() - 1)->text() == "u2499"; }));
    EXPECT_EQ(inserted, nicks);
    EXPECT_EQ(removed, nicks - ChatSession::MaxUsers);
    EXPECT_EQ(resets, 0);
    ASSERT_EQ(c->UsuariosChat->count(), ChatSession::MaxUsers);
    EXPECT_EQ(c->UsuariosChat->item(0)->text(), QStringLiteral("u500"));

    QByteArray talk;
    for (int i = 0; i < 6000; ++i)
        talk += "say<Ana> " + QByteArray::number(i) + '\xA0';
    server.send(talk);
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return logLines().back() == QStringLiteral("<Ana> 5999"); }));
    EXPECT_EQ(c->Chat->blockCount(), ChatSession::MaxLogLines);
    EXPECT_EQ(logLines().front(), QStringLiteral("<Ana> 1000"));
}

// A hostile server sends a megabyte in one line, three nicks far over the
// cap and hundreds of long lines: the log and the user list get them cut, "…" at the
// end, and the log stays within its characters.
TEST_F(ChatTab, LongLinesAndNicksReachTheWindowCut)
{
    enter(QStringLiteral("Pepe"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == "nikPepe"; }));
    const QChar mark(0x2026);
    const QByteArray megabyte(1'000'000, 'x');

    server.send("say<Ana> " + megabyte + wire("|say<Ana> fin|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return logLines().back() == QStringLiteral("<Ana> fin"); }));
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log.at(1).size(), ChatSession::MaxLineChars);
    EXPECT_TRUE(log.at(1).startsWith(QStringLiteral("<Ana> xxx")));
    EXPECT_EQ(log.at(1).back(), mark);
    // The empty line of the connection, the cut line and the last one.
    EXPECT_EQ(c->Chat->toPlainText().size(), ChatSession::MaxLineChars + QStringLiteral("\n\n<Ana> fin").size());

    QByteArray nicks;
    for (const char letter : {'a', 'b', 'c'})
        nicks += "ni+" + QByteArray(20'000, letter) + '\xA0';
    server.send(nicks + wire("ni+Luis|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return users().size() == 4; }));
    const QStringList shown = users();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shown.at(i) == QString(ChatSession::MaxNickChars - 1, QLatin1Char('a' + i)) + mark)
            << "nick " << i << " of " << shown.at(i).size() << " characters";
    }
    EXPECT_EQ(shown.at(3), QStringLiteral("Luis"));
    // The whole nick still names its entry.
    server.send("ni-" + QByteArray(20'000, 'b') + '\xA0');
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return users().size() == 3; }));
    EXPECT_TRUE(users().mid(1) == (QStringList{QString(ChatSession::MaxNickChars - 1, QLatin1Char('c')) + mark, "Luis"}));

    QByteArray talk;
    for (int i = 0; i < 400; ++i)
        talk += "say<Ana> " + QByteArray::number(i) + ' ' + QByteArray(2100, 'x') + '\xA0';
    server.send(talk + wire("say<Ana> fin 2|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return logLines().back() == QStringLiteral("<Ana> fin 2"); }));
    const QString text = c->Chat->toPlainText();
    EXPECT_LE(text.size(), ChatSession::MaxLogChars);
    EXPECT_LT(c->Chat->blockCount(), ChatSession::MaxLogLines) << "the characters bound the log, not the lines";
    EXPECT_TRUE(text == c->Winsock1->session().log().replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
        << "the box follows the session's log";
    qsizetype longest = 0;
    for (const QString &line : logLines())
        longest = qMax(longest, line.size());
    EXPECT_EQ(longest, ChatSession::MaxLineChars);
    EXPECT_EQ(c->Chat->document()->availableUndoSteps(), 0) << "the lines dropped are not kept for undo";
}

// A server whose lines and nicks are full of line breaks: each message is
// still one line of the log and one entry of the list, the breaks shown as
// blanks, so that the log's caps are what the box holds.
TEST_F(ChatTab, LineBreaksKeepEachMessageOnOneLine)
{
    enter(QStringLiteral("Pepe"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == "nikPepe"; }));

    server.send(wire("ni+An\r\na|ni+Lu\ris|ni+\x0b" "Eva\x0c|ni+Zo\ne|ni+An a|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return users().size() == 5; }));
    EXPECT_EQ(users(), (QStringList{"An a", "Lu is", " Eva ", "Zo e", "An a"}));
    // A nick leaves by the name it came with, not by one shown alike.
    server.send(wire("ni-An\r\na|ni-Zo\ne|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return users().size() == 3; }));
    EXPECT_EQ(users(), (QStringList{"Lu is", " Eva ", "An a"}));

    // Lines of nothing but breaks (or a control character), each far over
    // the line's cap: the log's characters bound the box.
    // The line breaks, then a control character that is none.
    const QByteArray breaks[] = {"\n", "\r", "\r\n", "\x0b", "\x0c", "\x81"};
    const int lineBreaks = 5;
    QByteArray talk;
    for (int i = 0; i < 300; ++i) {
        const QByteArray &brk = breaks[i % std::size(breaks)];
        talk += "say<Ana>" + brk.repeated(ChatSession::MaxLineChars / brk.size() + 100) + '\xA0';
    }
    server.send(talk + wire("say<Ana> medio|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return logLines().back() == QStringLiteral("<Ana> medio"); }));
    EXPECT_LE(c->Chat->document()->characterCount(), ChatSession::MaxLogChars);
    EXPECT_EQ(c->Chat->blockCount(), c->Winsock1->session().log().count(QStringLiteral("\r\n")) + 1);
    EXPECT_EQ(c->Chat->toPlainText(), c->Winsock1->session().log().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Short lines with a break each, more than the log keeps: its lines
    // bound the box. The user's own line may hold breaks too (pasted).
    talk.clear();
    for (int i = 0; i < ChatSession::MaxLogLines + 100; ++i)
        talk += "say<Ana> " + QByteArray::number(i) + breaks[i % lineBreaks] + "b\xA0";
    server.send(talk);
    const QString last = QStringLiteral("<Ana> %1 b").arg(ChatSession::MaxLogLines + 99);
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return logLines().back() == last; }));
    say(QStringLiteral("uno\u2028dos\u2029tres"));
    server.send(wire("say<Ana> fin|"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return logLines().back() == QStringLiteral("<Ana> fin"); }));
    EXPECT_EQ(c->Chat->blockCount(), ChatSession::MaxLogLines);
    const QStringList log = logLines();
    EXPECT_EQ(log.mid(log.size() - 3), (QStringList{last, "<Pepe> uno dos tres", "<Ana> fin"}));
}

// A server that stops reading and goes on asking for the version: the
// replies wait to be sent until their bound is passed, then the connection
// is dropped, the log says why and the login panel is back. The server asks
// in bursts, each once the program has answered every version the last one
// asked for, so the program runs its events between bursts whatever the
// network's buffers take; it goes on until the program disconnects, up to
// far more replies than the bound and any network's buffers hold.
TEST_F(ChatTab, AServerThatReadsNothingIsDisconnected)
{
    enter(QStringLiteral("Pepe"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return server.received == "nikPepe"; }));
    p->Version->setText(QStringLiteral("Tolvena Pelmaro 2.007 - Revisión  1"));
    server.stopReading();
    QTcpSocket &socket = c->Winsock1->socket();
    // Every reply the program has made: those the network took and those
    // still waiting to go.
    qint64 written = 0;
    QObject scope;
    QObject::connect(&socket, &QIODevice::bytesWritten, &scope, [&](qint64 bytes) { written += bytes; });
    const auto repliesMade = [&] { return written + socket.bytesToWrite(); };
    const qint64 reply = ChatProtocol::versionReply(p->Version->text()).size();
    const int asksPerBurst = 10000;
    const QByteArray burst = wire("ver|").repeated(asksPerBurst);
    const qint64 mostReplies = 256 * ChatClient::MaxUnsentBytes;
    for (qint64 asked = 0; !c->EntradaChat->isVisible() && asked * reply < mostReplies;) {
        const qint64 before = repliesMade();
        server.send(burst);
        asked += asksPerBurst;
        ASSERT_TRUE(LocalChatServer::waitFor([&] {
            return c->EntradaChat->isVisible() || repliesMade() == before + asksPerBurst * reply;
        }));
    }
    ASSERT_TRUE(c->EntradaChat->isVisible()) << "still connected, " << c->Winsock1->socket().bytesToWrite()
                                             << " bytes waiting";
    EXPECT_EQ(c->Winsock1->socket().state(), QAbstractSocket::UnconnectedState);
    const QStringList log = logLines();
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{ChatSession::notReadingLine(), "Desconectado"}));
    EXPECT_EQ(log.size(), 3) << "the empty line of the connection first";
    EXPECT_EQ(c->UsuariosChat->count(), 0);
}

// The line under "Entrar" belongs to the login panel: once the connection
// hides the panel it does not stay drawn over the user list.
TEST_F(ChatTab, TheUnderlineOfEntrarGoesWithTheLoginPanel)
{
    QWidget *line = p->Subralla.value(3);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->parentWidget(), c->EntradaChat);
    moveOverWidget(c->EntrarAlChat);
    ASSERT_TRUE(line->isVisible());
    const QRect under = c->EntrarAlChat->geometry();
    EXPECT_TRUE(QRect(under.left(), under.bottom(), under.width(), 3).intersects(line->geometry()))
        << "drawn just under the caption";

    enter(QStringLiteral("Pepe"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return !c->EntradaChat->isVisible(); }));
    EXPECT_FALSE(line->isVisible());
}

TEST_F(ChatTab, EnterWithoutAConnection)
{
    say(QStringLiteral("hola"));
    EXPECT_EQ(c->Chat->toPlainText(), QStringLiteral("Sin Conexión ...\nSin Conexión..."));
    EXPECT_EQ(c->Charla->text(), QStringLiteral("hola")) << "the typed line stays";
    EXPECT_EQ(c->UltimaCharla, QString());
    EXPECT_EQ(server.connections, 0);
}

TEST_F(ChatTab, ARefusedConnectionLeavesThePanelAsItWas)
{
    Settings::setValue(QStringLiteral("chat/port"), LocalHttpServer::refusingPort());
    bool gaveUp = false;
    QObject scope;
    QObject::connect(&c->Winsock1->socket(), &QAbstractSocket::stateChanged, &scope,
                     [&](QAbstractSocket::SocketState state) { gaveUp = gaveUp || state == QAbstractSocket::UnconnectedState; });
    enter(QStringLiteral("Pepe"));
    ASSERT_TRUE(LocalChatServer::waitFor([&] { return gaveUp; }));
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_TRUE(c->EntradaChat->isVisible());
    EXPECT_EQ(c->Chat->toPlainText(), QStringLiteral("Sin Conexión ..."));
}

} // namespace
