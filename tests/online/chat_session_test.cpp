// The conversation without a socket: server bytes in, log, user list and
// replies out; the disconnection steps; what the user's input becomes.
#include "online/ChatProtocol.h"
#include "online/ChatSession.h"

#include "online/ChatWire.h"
#include "support/QStringPrinter.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

namespace {

// Each row runs on a fresh session connected as Pepe, with its arrivals fed as separate reads, so
// a message split across them tests reassembly. The rows fix the reading rules: the command is the
// first three characters in any case, and the argument starts right after them, so "say|" logs an
// empty line. Shorter messages and unknown commands are dropped, ni- removes one exactly matching
// entry, and nok logs the refusal and the disconnection and closes.
TEST(ChatSession, ServerBytesToLogUsersAndReplies)
{
    const struct {
        const char *why;
        QByteArrayList arrivals;
        QString log;
        QStringList users;
        QByteArrayList replies;
        bool closes = false;
    } table[] = {
        {"a nick and a line", {"ni+Ana|say<Ana> hola a todos|"}, "~<Ana> hola a todos", {"Ana"}, {}},
        {"commands in any case", {"SAY<Ana> uno|Say<Ana> dos|NI+Luis|"}, "~<Ana> uno~<Ana> dos", {"Luis"}, {}},
        {"windows-1252 text", {wire("say<Ana> Espa\xf1" "a sube un 2,5 \x80|")}, "~<Ana> España sube un 2,5 €", {}, {}},
        {"a message of two characters is ignored", {"sa|say<Ana> tres|"}, "~<Ana> tres", {}, {}},
        {"commands that do nothing", {"nikAna|cls|xyz hola|say<Ana> ok|"}, "~<Ana> ok", {}, {}},
        {"the version and the probe", {"ver|spl|"}, "", {}, {wire("verTolvena Pelmaro 2.007 - Revisi\xf3n  1"), wire("spl|")}},
        {"a cut message is put together", {"say<Ana> bue", "nos d", "\xed" "as|"}, "~<Ana> buenos días", {}, {}},
        {"data that starts with the separator", {"|say nada|"}, "~ nada", {}, {}},
        {"two separators in a row", {"say uno||say dos|"}, "~ uno~ dos", {}, {}},
        {"the argument starts right after the command", {"say|say hola|"}, "~~ hola", {}, {}},
        {"ni- removes the nick", {"ni+Ana|ni+Luis|ni-Ana|"}, "", {"Luis"}, {}},
        {"ni- of a nick listed twice in a row removes one", {"ni+Ana|ni+Ana|ni+Luis|ni-Ana|"}, "", {"Ana", "Luis"}, {}},
        {"ni- compares exactly", {"ni+Ana|ni-ana|ni-Ana |"}, "", {"Ana"}, {}},
        {"ni- with no nick removes nothing", {"ni+|ni-|"}, "", {""}, {}},
        {"the nick refused", {"ni+Ana|nok|say tarde|ver|"},
         "~Conexión rechazada. Nombre de usuario en uso~Desconectado", {}, {}, true},
        {"nothing is read after a refusal", {"nok|", "say tarde|"},
         "~Conexión rechazada. Nombre de usuario en uso~Desconectado", {}, {}, true},
    };
    for (const auto &row : table) {
        ChatSession session;
        // The first thing sent on a connection is "nik" with the nick right after it and no blank
        // between.
        EXPECT_EQ(session.connectionMade(QStringLiteral("Pepe")), "nikPepe") << row.why;
        QByteArrayList replies;
        bool closes = false;
        for (const QByteArray &arrival : row.arrivals) {
            // The version goes with every arrival because a "ver" message inside it is answered at
            // once; replies from all arrivals are gathered in order.
            const ChatSession::Reaction r = session.received(wire(arrival), kChatVersion);
            replies += r.replies;
            // Once any arrival asks to close, the flag stays set for the rest of the row.
            closes = closes || r.closeConnection;
        }
        EXPECT_EQ(session.log(), lines(row.log)) << row.why;
        EXPECT_EQ(session.users(), row.users) << row.why;
        EXPECT_EQ(replies, row.replies) << row.why;
        EXPECT_EQ(closes, row.closes) << row.why;
        // A closing row must leave the session disconnected and every other row connected, so the
        // close request and the state agree.
        EXPECT_EQ(session.isConnected(), !row.closes) << row.why;
    }
}

// A last message without its separator is handled once the server goes
// quiet, or when it closes the connection.
TEST(ChatSession, UnendedLastMessage)
{
    ChatSession quiet;
    quiet.connectionMade(QStringLiteral("Pepe"));
    // The finished say is logged at once, but "ver" has no separator yet, so it is held back and
    // no reply goes out.
    EXPECT_TRUE(quiet.received(wire("say<Ana> uno|ver"), kChatVersion).replies.isEmpty());
    EXPECT_TRUE(quiet.hasPending());
    // quiet() handles the held text as a full message, here answering it with the version reply,
    // and clears the pending state.
    EXPECT_EQ(quiet.quiet(kChatVersion).replies, QByteArrayList{ChatProtocol::versionReply(kChatVersion)});
    EXPECT_EQ(quiet.log(), lines("~<Ana> uno"));
    EXPECT_FALSE(quiet.hasPending());

    ChatSession closed;
    closed.connectionMade(QStringLiteral("Pepe"));
    closed.received(wire("ni+Ana|say<Ana> adi\xf3s"), kChatVersion);
    // Closing handles the held say before the disconnection line, empties the user list, and
    // returns true because the steps ran now.
    EXPECT_TRUE(closed.connectionClosed());
    EXPECT_EQ(closed.log(), lines("~<Ana> adiós~Desconectado"));
    EXPECT_TRUE(closed.users().isEmpty());

    // A refusal left waiting runs the steps itself, once.
    ChatSession refused;
    refused.connectionMade(QStringLiteral("Pepe"));
    refused.received(wire("nok"), kChatVersion);
    // The held "nok" is read during the close, and the log still shows the refusal and a single
    // disconnection line.
    EXPECT_TRUE(refused.connectionClosed());
    EXPECT_EQ(refused.log(), lines("~Conexión rechazada. Nombre de usuario en uso~Desconectado"));
}

TEST(ChatSession, DisconnectionStepsRunOncePerConnection)
{
    ChatSession session;
    QStringList seen;
    int userChanges = 0;
    // The five callbacks, in order: lines appended after a count of lines dropped from the front,
    // log cleared, nick added, nick removed at an index, list cleared. All three user callbacks
    // count into userChanges.
    session.setListener({[&](qsizetype, const QStringList &lines) { seen << lines; }, [&] { seen << "<cleared>"; },
                         [&](const QString &) { ++userChanges; }, [&](qsizetype) { ++userChanges; },
                         [&] { ++userChanges; }});
    // Before any connection there is nothing to end, and the log holds only the offline text.
    EXPECT_FALSE(session.connectionClosed()) << "never connected";
    EXPECT_EQ(session.log(), QStringLiteral("Sin Conexión ..."));

    session.connectionMade(QStringLiteral("Pepe"));
    session.received(wire("ni+Ana|nok|"), kChatVersion);
    // The refusal already ran the disconnection steps inside received(), so neither this call nor
    // a repeat runs them again.
    EXPECT_FALSE(session.connectionClosed()) << "the refusal ran them already";
    EXPECT_FALSE(session.connectionClosed());
    // No empty line is reported after the clear, because a cleared log is one empty line, which is
    // what the later test's listener sets its view to.
    EXPECT_EQ(seen, (QStringList{"<cleared>", "Conexión rechazada. Nombre de usuario en uso", "Desconectado"}));
    // The two changes are the addition of Ana and the emptying of the list when the refusal
    // disconnects.
    EXPECT_EQ(userChanges, 2);
    EXPECT_TRUE(session.received(wire("say tarde|"), kChatVersion).replies.isEmpty());
    EXPECT_EQ(seen.size(), 3) << "bytes after the end are not read";

    // A new connection starts with an empty log and may end once again.
    seen.clear();
    session.connectionMade(QStringLiteral("Pepa"));
    // The second connection ends once: the first call runs the steps and returns true, and the
    // second finds them already done.
    EXPECT_TRUE(session.connectionClosed());
    EXPECT_FALSE(session.connectionClosed());
    EXPECT_EQ(seen, (QStringList{"<cleared>", "Desconectado"}));
    EXPECT_EQ(session.log(), lines("~Desconectado"));
}

// A server that announces thousands of nicks and sends thousands of lines:
// the view is told of one entry at a time, and the list and the log keep
// only the newest MaxUsers nicks and MaxLogLines lines.
TEST(ChatSession, ThousandsOfUsersAndLinesAreBounded)
{
    ChatSession session;
    qsizetype added = 0, removed = 0, cleared = 0, lines = 0, dropped = 0;
    QStringList view; // what a list box following the listener shows
    session.setListener({[&](qsizetype gone, const QStringList &told) {
                             lines += told.size();
                             dropped += gone;
                         },
                         [] {},
                         [&](const QString &nick) {
                             ++added;
                             view << nick;
                         },
                         [&](qsizetype index) {
                             ++removed;
                             view.removeAt(index);
                         },
                         [&] {
                             ++cleared;
                             view.clear();
                         }});
    session.connectionMade(QStringLiteral("Pepe"));
    const int nicks = 2500, says = 6000;
    // These are 25 raw arrivals of 100 announcements each, every message ended by byte 0xA0, which
    // the session splits on.
    for (int batch = 0; batch < nicks; batch += 100) {
        QByteArray arrival;
        for (int i = batch; i < batch + 100; ++i)
            arrival += "ni+u" + QByteArray::number(i) + '\xA0';
        session.received(arrival, kChatVersion);
    }
    EXPECT_EQ(added, nicks);
    // Each nick past the limit pushes out the oldest with one removal and never a clear, giving
    // 2500 − MaxUsers removals.
    EXPECT_EQ(removed, nicks - ChatSession::MaxUsers);
    EXPECT_EQ(cleared, 0);
    ASSERT_EQ(session.users().size(), ChatSession::MaxUsers);
    // The first 2500 − MaxUsers nicks went, so a front of u500 holds with MaxUsers at 2000.
    EXPECT_EQ(session.users().front(), QStringLiteral("u500"));
    EXPECT_EQ(session.users().back(), QStringLiteral("u2499"));
    // The view is built only from the add and remove callbacks, so matching users() shows that
    // every removal index pointed at the right entry.
    EXPECT_EQ(view, session.users());

    // A nick leaving takes one operation, wherever it stands.
    session.received(wire("ni-u1000|"), kChatVersion);
    EXPECT_EQ(removed, nicks - ChatSession::MaxUsers + 1);
    EXPECT_EQ(view, session.users());
    EXPECT_FALSE(session.users().contains(QStringLiteral("u1000")));

    QByteArray talk;
    for (int i = 0; i < says; ++i)
        talk += "say linea " + QByteArray::number(i) + '\xA0';
    session.received(talk, kChatVersion);
    // From one arrival the view hears only of the MaxLogLines lines that survive, not all 6000.
    // Its drop count covers just the connection's empty first line, the only line there before.
    EXPECT_EQ(lines, ChatSession::MaxLogLines) << "of one arrival the view hears only of the lines that stay";
    EXPECT_EQ(dropped, 1) << "the empty line of the connection went";
    const QStringList log = session.log().split(QStringLiteral("\r\n"));
    ASSERT_EQ(log.size(), ChatSession::MaxLogLines);
    // The argument keeps the blank after "say", and the oldest kept line is number 6000 −
    // MaxLogLines.
    EXPECT_EQ(log.front(), QStringLiteral(" linea ") + QString::number(says - ChatSession::MaxLogLines));
    EXPECT_EQ(log.back(), QStringLiteral(" linea ") + QString::number(says - 1));

    session.connectionClosed();
    // Disconnection empties the list with one clear call instead of one removal per nick.
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(view.isEmpty());
}

// A line or a nick of a megabyte, as a hostile server sends it: what the
// session keeps and hands its view is cut to MaxLineChars or MaxNickChars,
// "…" at the end; "ni-" still removes exactly the nick it names.
TEST(ChatSession, LongLinesAndNicksAreCutBeforeAViewSeesThem)
{
    // U+2026 ends a cut text, and cut(n, c) gives n − 1 copies of c plus that mark, n characters
    // in all.
    const QChar mark(0x2026);
    const auto run = [](qsizetype n, char c) { return QByteArray(n, c); };
    const auto cut = [&](qsizetype n, char c) { return QString(n - 1, QLatin1Char(c)) + mark; };
    const qsizetype line = ChatSession::MaxLineChars, nick = ChatSession::MaxNickChars;
    const QByteArray megabyte = run(1'000'000, 'x');
    const QByteArray sep(1, '\xA0');
    // A long nick is kept cut but removed by the full name received. So ni- of the whole megabyte
    // removes it, while ni- of another long name with the same cut form, or of the cut form
    // itself, removes nothing.
    const struct {
        const char *why;
        QByteArray arrival;
        QStringList log; // after the empty line of the connection
        QStringList users;
    } table[] = {
        {"a megabyte line", "say" + megabyte + sep, {cut(line, 'x')}, {}},
        {"a line of the greatest length stays whole", "say" + run(line, 'y') + sep, {QString(line, QLatin1Char('y'))}, {}},
        {"a line one longer is cut", "say" + run(line + 1, 'y') + sep, {cut(line, 'y')}, {}},
        {"a megabyte nick", "ni+" + megabyte + sep, {}, {cut(nick, 'x')}},
        {"a nick of the greatest length stays whole", "ni+" + run(nick, 'n') + sep, {}, {QString(nick, QLatin1Char('n'))}},
        {"ni- of the whole megabyte nick removes it", "ni+" + megabyte + sep + "ni+Ana" + sep + "ni-" + megabyte + sep,
         {}, {"Ana"}},
        {"ni- of another long nick shown alike removes nothing",
         "ni+" + megabyte + sep + "ni-" + run(999'999, 'x') + 'z' + sep, {}, {cut(nick, 'x')}},
        {"ni- of the nick as the list shows it removes nothing",
         "ni+" + megabyte + sep + "ni-" + run(nick - 1, 'x') + '\x85' + sep, {}, {cut(nick, 'x')}},
        {"a short nick that reads like a cut one goes by its own name",
         "ni+" + run(nick - 1, 'x') + '\x85' + sep + "ni+" + megabyte + sep + "ni-" + run(nick - 1, 'x') + '\x85' + sep +
             "ni-" + megabyte + sep,
         {}, {}},
    };
    // Failures name the lengths, not megabytes of text.
    const auto lengths = [](const QStringList &texts) {
        QStringList out;
        for (const QString &t : texts)
            out << QString::number(t.size());
        return out.join(QLatin1Char(',')).toStdString();
    };
    for (const auto &row : table) {
        ChatSession session;
        QStringList viewLog, viewUsers;
        // The view follows the user list only through the add and remove callbacks, as a list box
        // would.
        session.setListener({[&](qsizetype, const QStringList &l) { viewLog << l; }, [] {},
                             [&](const QString &n) { viewUsers << n; },
                             [&](qsizetype index) { viewUsers.removeAt(index); }, [] {}});
        session.connectionMade(QStringLiteral("Pepe"));
        session.received(row.arrival, kChatVersion);
        // The check compares with == inside EXPECT_TRUE, so on failure the strings themselves,
        // which EXPECT_EQ would print, stay out.
        EXPECT_TRUE(viewLog == row.log) << row.why << ": lines of " << lengths(viewLog);
        // The session's own log is its empty first line followed by the row's lines, joined by
        // CRLF.
        EXPECT_TRUE(session.log() == (QStringList{QString()} + row.log).join(QStringLiteral("\r\n"))) << row.why;
        EXPECT_TRUE(viewUsers == row.users) << row.why << ": nicks of " << lengths(viewUsers);
        EXPECT_TRUE(session.users() == row.users) << row.why;
    }

    // The user's own long line shows cut too, never through the middle of a
    // character that takes two code units.
    ChatSession session;
    session.connectionMade(QStringLiteral("Pepe"));
    const QString prefix = QStringLiteral("<Pepe> ");
    // With the 7-character prefix, the a-run fills MaxLineChars − 2 characters and the emoji's two
    // code units would take the last two. Keeping MaxLineChars − 1 before the mark would split the
    // pair, so the emoji goes whole and the line ends at MaxLineChars − 1 characters.
    const QString typed = QString(line - 2 - prefix.size(), QLatin1Char('a')) + QString::fromUtf8("\U0001F600") + QString(100, QLatin1Char('b'));
    session.lineSent(typed);
    EXPECT_TRUE(session.log() == QStringLiteral("\r\n") + prefix + QString(line - 2 - prefix.size(), QLatin1Char('a')) + mark)
        << session.log().size() << " characters";
}

// Hundreds of long lines: the log keeps at most MaxLogChars characters (a
// line break counting as one), the oldest lines going first, and a view
// that follows the listener holds the same lines as the session.
TEST(ChatSession, TheLogIsBoundedByCharactersAsWellAsLines)
{
    ChatSession session;
    // Before any connection the view holds the offline log as one line; the clear callback resets
    // it to the single empty line a connection's log starts with.
    QStringList view = session.log().split(QStringLiteral("\r\n"));
    qsizetype told = 0;
    session.setListener({[&](qsizetype dropped, const QStringList &lines) {
                             // Dropping from the front before appending keeps the view aligned
                             // with the session, which removes the oldest lines first.
                             view.remove(0, dropped);
                             view << lines;
                             told += lines.size();
                         },
                         [&] { view = QStringList{QString()}; }, {}, {}, {}});
    session.connectionMade(QStringLiteral("Pepe"));
    const int says = 400;
    // These are 20 batches of 20 says, each carrying 3000 x characters, more than MaxLineChars, so
    // every kept line is cut to exactly that length.
    for (int batch = 0; batch < says; batch += 20) {
        QByteArray arrival;
        for (int i = batch; i < batch + 20; ++i)
            arrival += "say " + QByteArray::number(i) + ' ' + QByteArray(3000, 'x') + '\xA0';
        session.received(arrival, kChatVersion);
    }
    const QStringList log = session.log().split(QStringLiteral("\r\n"));
    EXPECT_TRUE(view == log) << view.size() << " lines shown, " << log.size() << " kept";
    qsizetype chars = 0, longest = 0;
    for (const QString &line : log) {
        // Each line counts one character for its break, the last line included, so the total can
        // only overstate the log's size.
        chars += line.size() + 1;
        longest = qMax(longest, line.size());
    }
    EXPECT_LE(chars, ChatSession::MaxLogChars);
    EXPECT_EQ(longest, ChatSession::MaxLineChars);
    // Each kept line costs MaxLineChars plus one for its break, so the limit fits MaxLogChars /
    // (MaxLineChars + 1) of them. The empty first line and the oldest says are gone.
    const qsizetype kept = ChatSession::MaxLogChars / (ChatSession::MaxLineChars + 1);
    ASSERT_EQ(log.size(), kept) << "as many cut lines as the characters allow";
    EXPECT_TRUE(log.front().startsWith(QStringLiteral(" %1 x").arg(says - kept)));
    EXPECT_TRUE(log.back().startsWith(QStringLiteral(" %1 x").arg(says - 1)));

    // One arrival of more lines than the log keeps: every line the view
    // shows goes, and it hears only of the lines that stay.
    QByteArray flood;
    for (int i = 0; i < 300; ++i)
        flood += "say otra " + QByteArray::number(i) + ' ' + QByteArray(3000, 'x') + '\xA0';
    told = 0;
    session.received(flood, kChatVersion);
    // The flood's 300 lines exceed kept, so the view loses all it showed and hears only of the
    // newest kept ones.
    EXPECT_EQ(told, kept);
    EXPECT_TRUE(view == session.log().split(QStringLiteral("\r\n"))) << view.size() << " lines shown";
    EXPECT_TRUE(view.front().startsWith(QStringLiteral(" otra %1 x").arg(300 - kept)));
}

// What the user types goes out as one command whatever it holds: the
// separator and control characters are taken out, blanks and accents stay.
TEST(ChatSession, UserInputCannotCarryASecondCommand)
{
    // Each row gives the nick and the typed line, the nick and say commands that must go out, and
    // the echo the log shows.
    const struct {
        QString nick;
        QString line;
        QByteArray nik;
        QByteArray say;
        QString echo;
    } table[] = {
        {" Pepe ", "hola", "nik Pepe ", "say< Pepe > hola", "< Pepe > hola"},
        {"Pepe", "", "nikPepe", "say<Pepe> ", "<Pepe> "},
        {"Pepe", QString::fromUtf8("a\u00A0nok\u00A0b"), "nikPepe", "say<Pepe> anokb", "<Pepe> anokb"},
        {QString::fromUtf8("Pe\u00A0ni+x"), "x\r\nsay y\tz", "nikPeni+x", "say<Peni+x> xsay yz", "<Peni+x> xsay yz"},
        {QStringLiteral("Pepe") + QChar(0) + QChar(0x7F) + QChar(0x85) + QChar(0x1B), "ok", "nikPepe", "say<Pepe> ok",
         "<Pepe> ok"},
        {QString::fromUtf8("Íñigo"), QString::fromUtf8("5 € y ½, 日本"), wire("nik\xcd\xf1igo"),
         wire("say<\xcd\xf1igo> 5 \x80 y \xbd, ??"), QString::fromUtf8("<Íñigo> 5 € y ½, 日本")},
    };
    for (const auto &row : table) {
        ChatSession session;
        EXPECT_EQ(session.connectionMade(row.nick), row.nik) << row.nik.toStdString();
        // The say command is "say<nick> " plus the cleaned line. Accents go out as single bytes,
        // and characters the encoding lacks, like 日本, become ?.
        EXPECT_EQ(session.lineToSend(row.line), row.say) << row.say.toStdString();
        // The echo keeps what the wire could not carry, so 日本 stays in the log.
        session.lineSent(row.line);
        EXPECT_EQ(session.log(), QStringLiteral("\r\n") + row.echo);
        // The separator byte never reaches the wire, so a typed line cannot end its command early
        // and start another.
        EXPECT_FALSE(row.say.contains('\xA0'));
    }
    EXPECT_EQ(ChatProtocol::probeReply(), wire("spl|"));

    ChatSession offline;
    offline.sendRefused();
    // A send refused while offline adds a second line under the offline text.
    EXPECT_EQ(offline.log(), lines("Sin Conexión ...~Sin Conexión..."));
}

} // namespace
