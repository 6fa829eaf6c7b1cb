// The POP3 dialogue of a mail check, played against scripted server replies
// fed whole and one byte at a time: the commands it sends, the outcomes it
// reports and the messages it keeps.
#include "import/Pop3Session.h"
#include "support/QStringPrinter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Kind = Pop3Session::Event::Kind;

// What a dialogue produced, flattened for comparison: "> USER ana" for a
// command sent, "NoMail", "Error -ERR ..." and "Quit" for the outcomes.
struct Transcript {
    QStringList lines;
    void add(const std::vector<Pop3Session::Event> &events)
    {
        for (const auto &e : events) {
            switch (e.kind) {
            case Kind::Send:
                EXPECT_TRUE(e.bytes.endsWith("\r\n"));
                lines << "> " + QString::fromLatin1(e.bytes.chopped(2));
                break;
            case Kind::NoMail: lines << QStringLiteral("NoMail"); break;
            case Kind::Pop3Error: lines << "Error " + QString::fromLatin1(e.bytes); break;
            case Kind::QuitAnswered: lines << QStringLiteral("Quit"); break;
            }
        }
    }
};

// Plays the server's replies in turn, each fed whole or byte by byte.
Transcript play(Pop3Session &session, const QList<QByteArray> &replies, bool byteByByte)
{
    Transcript t;
    session.start(QStringLiteral("ana"), QStringLiteral("secreta"));
    for (const QByteArray &reply : replies) {
        if (byteByByte)
            for (char c : reply)
                t.add(session.received(QByteArrayView(&c, 1)));
        else
            t.add(session.received(reply));
    }
    return t;
}

QByteArray retrieved(const QByteArray &message) { return "+OK\r\n" + message + ".\r\n"; }

const QByteArray kLogin[] = {"+OK hola\r\n", "+OK\r\n", "+OK\r\n"};

struct Case {
    const char *what;
    QList<QByteArray> replies;
    QStringList transcript;
    int endState;
    QStringList subjects;
};

std::vector<Case> cases()
{
    const QByteArray one = "Subject: uno\r\n\r\ncuerpo 1\r\n";
    const QByteArray two = "Subject: dos\r\n\r\ncuerpo 2\r\n";
    const QStringList login = {"> USER ana", "> PASS secreta", "> STAT"};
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
    for (const Case &c : cases()) {
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << (byteByByte ? ", byte by byte" : ", whole"));
            Pop3Session session;
            EXPECT_EQ(play(session, c.replies, byteByByte).lines, c.transcript);
            EXPECT_EQ(session.state(), c.endState);
            QStringList subjects;
            for (const CMessages::Entry &m : session.messages())
                subjects << m->Subject();
            EXPECT_EQ(subjects, c.subjects);
        }
    }
}

TEST(Pop3Session, RepliesArrivingTogetherAreTakenOneAtATime)
{
    Pop3Session session;
    session.start(QStringLiteral("ana"), QStringLiteral("secreta"));
    Transcript t;
    t.add(session.received("+OK hola\r\n+OK\r\n+OK\r\n+OK 1 9\r\n+OK\r\nSubject: a\r\n\r\n.\r\n+OK\r\n"));
    EXPECT_EQ(t.lines, (QStringList{"> USER ana", "> PASS secreta", "> STAT", "> RETR 1", "> QUIT", "Quit"}));
    ASSERT_EQ(session.messages().Count(), 1);
    EXPECT_EQ(session.messages().Item(1)->Subject(), QStringLiteral("a"));
    // Nothing is acted on once the dialogue is over.
    EXPECT_TRUE(session.received("+OK\r\n").empty());
}

TEST(Pop3Session, TheMessageTextIsTheDataUnstuffedWithItsLastLineEnd)
{
    Pop3Session session;
    play(session, {kLogin[0], kLogin[1], kLogin[2], "+OK 1 9\r\n", "+OK 30\r\nSubject: a\r\n\r\n..uno\r\ndos\r\n.\r\n"},
         false);
    ASSERT_EQ(session.messages().Count(), 1);
    EXPECT_EQ(session.messages().Item(1)->MessageText(), QStringLiteral("Subject: a\r\n\r\n.uno\r\ndos\r\n"));
    EXPECT_EQ(session.messages().Item(1)->MessageBody(), QStringLiteral(".uno\r\ndos\r\n"));
}

TEST(Pop3Session, AMessageBeyondTheCapIsLeftOutAndTheNextOneStillComes)
{
    Pop3Session session(64);
    const QByteArray big = "Subject: grande\r\n\r\n" + QByteArray(100, 'x') + "\r\n";
    Transcript t = play(session,
                        {kLogin[0], kLogin[1], kLogin[2], "+OK 2 300\r\n", retrieved(big),
                         retrieved("Subject: chico\r\n\r\nb\r\n"), "+OK\r\n"},
                        true);
    EXPECT_EQ(t.lines.mid(3), (QStringList{"> RETR 1", "> RETR 2", "> QUIT", "Quit"}));
    ASSERT_EQ(session.messages().Count(), 1);
    EXPECT_EQ(session.messages().Item(1)->Subject(), QStringLiteral("chico"));
}

TEST(Pop3Session, ANewStartBeginsAFreshDialogue)
{
    Pop3Session session;
    // The old connection dropped with half a retrieval read: none of it may
    // leak into the new dialogue.
    play(session,
         {kLogin[0], kLogin[1], kLogin[2], "+OK 2\r\n", retrieved("Subject: a\r\n\r\n"), "+OK\r\nSubject: medio"},
         false);
    EXPECT_EQ(session.messageNumber(), 2);
    EXPECT_EQ(session.messages().Count(), 1);
    const Transcript t = play(session, {kLogin[0], kLogin[1], kLogin[2], "+OK 1\r\n"}, false);
    EXPECT_EQ(t.lines, (QStringList{"> USER ana", "> PASS secreta", "> STAT", "> RETR 1"}));
    EXPECT_EQ(session.messageNumber(), 1);
    EXPECT_EQ(session.messageCount(), 1);
    EXPECT_EQ(session.messages().Count(), 0);
}

TEST(Pop3Session, ArgumentsCannotAddCommandsAndThePasswordGoesOnlyInThePassLine)
{
    Pop3Session session;
    session.start(QStringLiteral("ana\r\nDELE 1"), QString::fromLatin1(QByteArray("se\ncr\r\neta\0x", 13)));
    Transcript t;
    for (const QByteArray &r : {QByteArray("+OK\r\n"), QByteArray("+OK\r\n"), QByteArray("-ERR no\r\n")})
        t.add(session.received(r));
    EXPECT_EQ(t.lines, (QStringList{"> USER anaDELE 1", "> PASS secretax", "Error -ERR no"}));
}

TEST(Pop3Session, StatusCountIsTheNumberAtTheFifthCharacter)
{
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
