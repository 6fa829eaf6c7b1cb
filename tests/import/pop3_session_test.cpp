// The POP3 dialogue of a mail check, played against scripted server replies
// fed whole and one byte at a time: the commands it sends, the outcomes it
// reports and the messages it keeps.
#include "import/Pop3Session.h"
#include "support/QStringPrinter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using EventKind = Pop3Session::Event::Kind;

// What a dialogue produced, flattened for comparison: "> USER ana" for a
// command sent, "NoMail", "Error -ERR ...", "Quit" and "StartTls" for the
// outcomes; the subjects of the messages handed on and the notices apart.
struct Transcript {
    // Commands and outcomes go into lines in order; subjects and notices are kept apart so each
    // test can check them separately.
    QStringList lines;
    QStringList subjects;
    QStringList notices;
    // Appends one batch of events, from received or tlsStarted, in the order the session returned
    // them.
    void add(const std::vector<Pop3Session::Event> &events)
    {
        for (const auto &e : events) {
            switch (e.kind) {
            case EventKind::Send:
                // Every command must end in CRLF, and the CRLF is cut off for the transcript.
                EXPECT_TRUE(e.bytes.endsWith("\r\n"));
                lines << "> " + QString::fromLatin1(e.bytes.chopped(2));
                break;
            case EventKind::NoMail: lines << QStringLiteral("NoMail"); break;
            case EventKind::Pop3Error: lines << "Error " + QString::fromLatin1(e.bytes); break;
            case EventKind::QuitAnswered: lines << QStringLiteral("Quit"); break;
            case EventKind::StartTls: lines << QStringLiteral("StartTls"); break;
            // A Message event carries a message pointer; only its subject is recorded.
            case EventKind::Message: subjects << e.message->Subject(); break;
            case EventKind::Notice: notices << e.text; break;
            }
        }
    }
};

// Plays the server's replies in turn, each fed whole or byte by byte, on a
// connection encrypted from its start unless told otherwise.
Transcript play(Pop3Session &session, const QList<QByteArray> &replies, bool byteByByte, bool encrypted = true)
{
    Transcript t;
    // Only what received returns is recorded, so the first line of a transcript is the session's
    // answer to the greeting.
    session.start(QStringLiteral("ana"), QStringLiteral("secreta"), encrypted);
    for (const QByteArray &reply : replies) {
        // Feeding byte by byte puts a piece edge at every byte, so the session must buffer partial
        // lines.
        if (byteByByte)
            for (char c : reply)
                t.add(session.received(QByteArrayView(&c, 1)));
        else
            t.add(session.received(reply));
    }
    return t;
}

// Wraps a message as a RETR reply; the message must end in CRLF so that the dot lands on a line of
// its own.
QByteArray retrieved(const QByteArray &message) { return "+OK\r\n" + message + ".\r\n"; }

// The greeting, then the answers to USER and to PASS.
const QByteArray kLogin[] = {"+OK hola\r\n", "+OK\r\n", "+OK\r\n"};

// endState is compared with state(), so it holds one of the Pop3Session state constants.
struct SessionCase {
    const char *what;
    QList<QByteArray> replies;
    QStringList transcript;
    int endState;
    QStringList subjects;
};

std::vector<SessionCase> sessionCases()
{
    const QByteArray one = "Subject: uno\r\n\r\ncuerpo 1\r\n";
    const QByteArray two = "Subject: dos\r\n\r\ncuerpo 2\r\n";
    const QStringList login = {"> USER ana", "> PASS secreta", "> STAT"};
    // Between them the cases show that: for an empty mailbox QUIT is sent before NoMail is
    // reported; a retrieved text with no blank line is skipped, not treated as an error; replies
    // after an error or after the end are ignored; STAT may give a count without a size; and a
    // missing dot line leaves the session in Retrieving.
    return {
        {"an empty mailbox: the quit, the notice, then the end",
         {kLogin[0], kLogin[1], kLogin[2], "+OK 0 0\r\n", "+OK adios\r\n"},
         login + QStringList{"> QUIT", "NoMail", "Quit"},
         Pop3Session::Ended,
         {}},
        {"two messages: RETR 1, RETR 2 after the first, QUIT after the second",
         {kLogin[0], kLogin[1], kLogin[2], "+OK 2 3000\r\n", retrieved(one), retrieved(two), "+OK adios\r\n"},
         login + QStringList{"> RETR 1", "> RETR 2", "> QUIT", "Quit"},
         Pop3Session::Ended,
         {"uno", "dos"}},
        {"a text that is not a message is left out",
         {kLogin[0], kLogin[1], kLogin[2], "+OK 2 3000\r\n", retrieved("sin cabecera\r\n"), retrieved(two),
          "+OK\r\n"},
         login + QStringList{"> RETR 1", "> RETR 2", "> QUIT", "Quit"},
         Pop3Session::Ended,
         {"dos"}},
        {"a refused password stops the dialogue",
         {kLogin[0], kLogin[1], "-ERR clave incorrecta\r\n", "+OK\r\n"},
         {"> USER ana", "> PASS secreta", "Error -ERR clave incorrecta"},
         Pop3Session::Ended,
         {}},
        {"a refused greeting stops at once", {"-ERR ocupado\r\n"}, {"Error -ERR ocupado"}, Pop3Session::Ended, {}},
        {"a refused retrieval stops the dialogue instead of waiting for data",
         {kLogin[0], kLogin[1], kLogin[2], "+OK 2 3000\r\n", retrieved(one), "-ERR no existe\r\n"},
         login + QStringList{"> RETR 1", "> RETR 2", "Error -ERR no existe"},
         Pop3Session::Ended,
         {"uno"}},
        {"a refused quit is an error too",
         {kLogin[0], kLogin[1], kLogin[2], "+OK 0\r\n", "-ERR\r\n"},
         login + QStringList{"> QUIT", "NoMail", "Error -ERR"},
         Pop3Session::Ended,
         {}},
        {"a retrieval without its end mark keeps waiting",
         {kLogin[0], kLogin[1], kLogin[2], "+OK 1 10\r\n", "+OK\r\nSubject: x\r\n\r\nsin final\r\n"},
         login + QStringList{"> RETR 1"},
         Pop3Session::Retrieving,
         {}},
    };
}

TEST(Pop3Session, PlaysTheDialogueWhateverPiecesTheRepliesArriveIn)
{
    for (const SessionCase &c : sessionCases()) {
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << (byteByByte ? ", byte by byte" : ", whole"));
            Pop3Session session;
            const Transcript t = play(session, c.replies, byteByByte);
            EXPECT_EQ(t.lines, c.transcript);
            EXPECT_EQ(session.state(), c.endState);
            EXPECT_EQ(t.subjects, c.subjects);
            // These dialogues are encrypted from the start and stay within every cap, so none of
            // them should give a notice.
            EXPECT_TRUE(t.notices.isEmpty());
        }
    }
}

TEST(Pop3Session, RepliesArrivingTogetherAreTakenOneAtATime)
{
    Pop3Session session;
    session.start(QStringLiteral("ana"), QStringLiteral("secreta"), true);
    Transcript t;
    // The whole dialogue arrives in one call; each reply is taken only after the command it
    // answers has been sent, and all the events come back together.
    t.add(session.received("+OK hola\r\n+OK\r\n+OK\r\n+OK 1 9\r\n+OK\r\nSubject: a\r\n\r\n.\r\n+OK\r\n"));
    EXPECT_EQ(t.lines, (QStringList{"> USER ana", "> PASS secreta", "> STAT", "> RETR 1", "> QUIT", "Quit"}));
    EXPECT_EQ(t.subjects, QStringList{"a"});
    // Nothing is acted on once the dialogue is over.
    EXPECT_TRUE(session.received("+OK\r\n").empty());
}

TEST(Pop3Session, TheMessageTextIsTheDataUnstuffedWithItsLastLineEnd)
{
    Pop3Session session;
    session.start(QStringLiteral("ana"), QStringLiteral("secreta"), true);
    std::vector<Pop3Session::Event> events;
    // Only Message events are moved out; the rest are discarded.
    for (const QByteArray &reply : {kLogin[0], kLogin[1], kLogin[2], QByteArray("+OK 1 9\r\n"),
                                    QByteArray("+OK 30\r\nSubject: a\r\n\r\n..uno\r\ndos\r\n.\r\n")})
        for (Pop3Session::Event &e : session.received(reply))
            if (e.kind == EventKind::Message)
                events.push_back(std::move(e));
    ASSERT_EQ(events.size(), 1u);
    // The dot line is gone and the stuffed dot removed, while the CRLF before the dot line stays
    // as the text's last line end.
    EXPECT_EQ(events[0].message->MessageText(), QStringLiteral("Subject: a\r\n\r\n.uno\r\ndos\r\n"));
    // The body starts right after the blank line and keeps the unstuffed dot.
    EXPECT_EQ(events[0].message->MessageBody(), QStringLiteral(".uno\r\ndos\r\n"));
}

TEST(Pop3Session, AMessageBeyondTheCapIsLeftOutAndTheNextOneStillComes)
{
    // 64 is the data cap for a single message.
    Pop3Session session(64);
    const QByteArray big = "Subject: grande\r\n\r\n" + QByteArray(100, 'x') + "\r\n";
    Transcript t = play(session,
                        {kLogin[0], kLogin[1], kLogin[2], "+OK 2 300\r\n", retrieved(big),
                         retrieved("Subject: chico\r\n\r\nb\r\n"), "+OK\r\n"},
                        true);
    // mid(3) skips the login lines; RETR 2 still follows the oversized message 1.
    EXPECT_EQ(t.lines.mid(3), (QStringList{"> RETR 1", "> RETR 2", "> QUIT", "Quit"}));
    EXPECT_EQ(t.subjects, QStringList{"chico"});
    // The notice names the cap and the number of the message that was left out.
    EXPECT_EQ(t.notices, QStringList{Pop3Session::messageTooLargeNotice(64, 1)});
}

TEST(Pop3Session, ANewStartBeginsAFreshDialogue)
{
    Pop3Session session;
    // The old connection dropped with half a retrieval read: none of it may
    // leak into the new dialogue.
    play(session,
         {kLogin[0], kLogin[1], kLogin[2], "+OK 2\r\n", retrieved("Subject: a\r\n\r\n"), "+OK\r\nSubject: medio"},
         false);
    // Message 1 was counted, so bytesRetrieved is above zero and the session has moved on to
    // message 2.
    EXPECT_EQ(session.messageNumber(), 2);
    EXPECT_GT(session.bytesRetrieved(), 0);
    // The new greeting must not be appended to the half-read retrieval.
    const Transcript t = play(session, {kLogin[0], kLogin[1], kLogin[2], "+OK 1\r\n"}, false);
    EXPECT_EQ(t.lines, (QStringList{"> USER ana", "> PASS secreta", "> STAT", "> RETR 1"}));
    // start resets the message position, the count and the byte total.
    EXPECT_EQ(session.messageNumber(), 1);
    EXPECT_EQ(session.messageCount(), 1);
    EXPECT_EQ(session.bytesRetrieved(), 0);
    EXPECT_TRUE(t.subjects.isEmpty());
}

// On a connection in the clear the capabilities come first: with STLS
// offered the connection turns to TLS before USER and PASS; without it the
// login goes on and a notice says the password went out unprotected.
TEST(Pop3Session, InTheClearItAsksForTlsBeforeTheLogin)
{
    const QByteArray capaStls = "+OK lista\r\nUSER\r\nSTLS\r\nUIDL\r\n.\r\n";
    const QByteArray capaPlain = "+OK lista\r\nUSER\r\nUIDL\r\n.\r\n";
    const QString clear = Pop3Session::passwordInClearNotice();
    // inClear is the value expected from passwordInClear once a row has been played.
    struct {
        const char *what;
        QList<QByteArray> beforeTls; // fed before tlsStarted() (when StartTls came)
        QList<QByteArray> afterTls;
        QStringList transcript;
        QStringList notices;
        bool inClear;
    } const table[] = {
        {"STLS offered: USER and PASS only once the connection is encrypted",
         {kLogin[0], capaStls, "+OK empieza TLS\r\n"},
         {"+OK\r\n", "+OK\r\n", "+OK 0\r\n"},
         {"> CAPA", "> STLS", "StartTls", "> USER ana", "> PASS secreta", "> STAT", "> QUIT", "NoMail"},
         {},
         false},
        {"STLS offered in lower case", {kLogin[0], "+OK\r\nstls\r\n.\r\n", "+OK\r\n"}, {"+OK\r\n"},
         {"> CAPA", "> STLS", "StartTls", "> USER ana", "> PASS secreta"}, {}, false},
        {"what the server sent in the clear after its yes is dropped",
         {kLogin[0], capaStls, "+OK empieza TLS\r\n+OK inyectado\r\n+OK\r\n"},
         {},
         {"> CAPA", "> STLS", "StartTls", "> USER ana"},
         {},
         false},
        {"no STLS among the capabilities", {kLogin[0], capaPlain, "+OK\r\n", "+OK\r\n"}, {},
         {"> CAPA", "> USER ana", "> PASS secreta", "> STAT"}, {clear}, true},
        {"a server that does not know CAPA", {kLogin[0], "-ERR orden desconocida\r\n", "+OK\r\n", "+OK\r\n"}, {},
         {"> CAPA", "> USER ana", "> PASS secreta", "> STAT"}, {clear}, true},
        {"a word that only begins like STLS is not it", {kLogin[0], "+OK\r\nSTLSX\r\nX STLS\r\n.\r\n", "+OK\r\n"}, {},
         {"> CAPA", "> USER ana", "> PASS secreta"}, {clear}, true},
        {"STLS refused stops before the login", {kLogin[0], capaStls, "-ERR no\r\n"}, {},
         {"> CAPA", "> STLS", "Error -ERR no"}, {}, false},
    };
    // The rows show that: STLS is matched regardless of case, but only as the whole word on its
    // line; a -ERR to CAPA counts as no STLS; and bytes that follow the yes to STLS before the
    // handshake are never taken as answers, so the row with empty afterTls ends at USER.
    for (const auto &row : table) {
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(::testing::Message() << row.what << (byteByByte ? ", byte by byte" : ", whole"));
            Pop3Session session;
            Transcript t = play(session, row.beforeTls, byteByByte, false);
            // Only after StartTls has been reported does the test announce the finished handshake
            // and feed the rest, always in whole replies.
            if (session.state() == Pop3Session::TlsStarting) {
                t.add(session.tlsStarted());
                for (const QByteArray &reply : row.afterTls)
                    t.add(session.received(reply));
            }
            EXPECT_EQ(t.lines, row.transcript);
            EXPECT_EQ(t.notices, row.notices);
            // passwordInClear is set only when PASS went out unencrypted; a refused STLS stops the
            // dialogue before PASS, so it stays false.
            EXPECT_EQ(session.passwordInClear(), row.inClear);
        }
    }
}

// A check reads at most its cap of messages, the newest ones, and at most
// its cap of bytes; what it leaves is said in a notice, and every message
// is handed on as it comes.
TEST(Pop3Session, ACheckIsBoundedInMessagesAndBytes)
{
    const auto mail = [](int n) {
        // 30 bytes of data each, line ends included.
        return retrieved("Subject: m" + QByteArray::number(n).rightJustified(2, '0') + "\r\n\r\ncuerpo-12345\r\n");
    };
    {
        SCOPED_TRACE("more messages than a check reads: the newest are read");
        // The three numbers are the per-message data cap, the check's byte cap and its message
        // cap; here only the message cap, 3, comes into play.
        Pop3Session session(1000, 100000, 3);
        // With 5 messages on the server and a cap of 3, the first one asked for is 5 - 3 + 1 = 3.
        QList<QByteArray> replies = {kLogin[0], kLogin[1], kLogin[2], "+OK 5 150\r\n"};
        for (int n = 3; n <= 5; ++n)
            replies << mail(n);
        replies << "+OK\r\n";
        const Transcript t = play(session, replies, false);
        EXPECT_EQ(t.lines.mid(3), (QStringList{"> RETR 3", "> RETR 4", "> RETR 5", "> QUIT", "Quit"}));
        EXPECT_EQ(t.subjects, (QStringList{"m03", "m04", "m05"}));
        EXPECT_EQ(t.notices, QStringList{Pop3Session::olderLeftNotice(5, 3)});
        EXPECT_EQ(session.firstRetrieved(), 3);
    }
    {
        SCOPED_TRACE("the check's bytes run out inside a message: the rest stays");
        // Each mail is 30 bytes. After messages 1 and 2 the total is 60, under 75, so RETR 3 is
        // sent; message 3 would bring it to 90, so it is not handed on and the total stays at 60.
        // The notice gets the cap, the message where reading stopped, and the server's count.
        Pop3Session session(1000, 75, 200);
        const Transcript t = play(session,
                                  {kLogin[0], kLogin[1], kLogin[2], "+OK 4 120\r\n", mail(1), mail(2), mail(3),
                                   "+OK\r\n"},
                                  true);
        EXPECT_EQ(t.lines.mid(3), (QStringList{"> RETR 1", "> RETR 2", "> RETR 3", "> QUIT", "Quit"}));
        EXPECT_EQ(t.subjects, (QStringList{"m01", "m02"}));
        EXPECT_EQ(t.notices, QStringList{Pop3Session::checkBytesNotice(75, 3, 4)});
        EXPECT_EQ(session.bytesRetrieved(), 60);
    }
    {
        SCOPED_TRACE("the check's bytes run out exactly: nothing more is asked for");
        // At 60 the total meets the cap, so RETR 3 is never sent, yet the notice still names
        // message 3 of 3.
        Pop3Session session(1000, 60, 200);
        const Transcript t =
            play(session, {kLogin[0], kLogin[1], kLogin[2], "+OK 3 90\r\n", mail(1), mail(2), "+OK\r\n"}, false);
        EXPECT_EQ(t.lines.mid(3), (QStringList{"> RETR 1", "> RETR 2", "> QUIT", "Quit"}));
        EXPECT_EQ(t.notices, QStringList{Pop3Session::checkBytesNotice(60, 3, 3)});
    }
    // The defaults for the message and byte caps of a check.
    EXPECT_EQ(Pop3Session::MaxRetrieved, 200);
    EXPECT_EQ(Pop3Session::MaxCheckBytes, 32 * 1024 * 1024);
}

TEST(Pop3Session, ArgumentsCannotAddCommandsAndThePasswordGoesOnlyInThePassLine)
{
    Pop3Session session;
    // The user name carries a CRLF and a second command; the password holds LF, CRLF and NUL, and
    // its 13 bytes include the literal's terminating NUL.
    session.start(QStringLiteral("ana\r\nDELE 1"), QString::fromLatin1(QByteArray("se\ncr\r\neta\0x", 13)), true);
    Transcript t;
    for (const QByteArray &r : {QByteArray("+OK\r\n"), QByteArray("+OK\r\n"), QByteArray("-ERR no\r\n")})
        t.add(session.received(r));
    // CR, LF and NUL are dropped, so each argument stays inside its own command line and no extra
    // command is sent.
    EXPECT_EQ(t.lines, (QStringList{"> USER anaDELE 1", "> PASS secretax", "Error -ERR no"}));
}

TEST(Pop3Session, StatusCountIsTheNumberAtTheFifthCharacter)
{
    // The count is read from digits starting at index 4, right after "+OK ", and stops at the
    // first non-digit; anything else at that position gives 0. 32767 comes back unchanged, while
    // 40000 and a 20-digit number both come back as MaxMessages.
    struct {
        const char *status;
        qint16 count;
    } const table[] = {
        {"+OK 3 1200", 3},   {"+OK 0 0", 0},        {"+OK 12", 12},        {"+OK", 0},
        {"+OK x 3", 0},      {"+OK  3 1", 0},       {"+OK 7abc", 7},       {"+OK 32767 1", 32767},
        {"+OK 40000 1", Pop3Session::MaxMessages}, {"+OK 99999999999999999999 1", Pop3Session::MaxMessages},
    };
    for (const auto &row : table)
        EXPECT_EQ(pop3StatusCount(row.status), row.count) << row.status;
}

} // namespace
