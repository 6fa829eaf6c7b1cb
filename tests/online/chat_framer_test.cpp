// Cutting the server's bytes into messages: arrivals of every shape, the
// rules that hold within one arrival, and the bound on what waits.
#include "online/ChatFramer.h"
#include "online/ChatWire.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

namespace {

// Each arrival goes through wire(), so tables write the separator as "|". The messages from every
// feed are joined in arrival order.
QByteArrayList feedAll(ChatFramer &framer, const QByteArrayList &arrivals)
{
    QByteArrayList out;
    for (const QByteArray &a : arrivals)
        out += framer.feed(wire(a));
    return out;
}

// Messages are joined with "/" and the separator byte is turned back into "|", so a failing case
// prints readably.
std::string show(const QByteArrayList &list) { return wire(list.join('/')).replace('\xA0', '|').toStdString(); }

TEST(ChatFramer, ArrivalsToMessages)
{
    const struct {
        const char *why;
        QByteArrayList arrivals;
        QByteArrayList messages;
        QByteArray pending;
    } table[] = {
        {"two messages in one arrival", {"ni+ana|say hola|"}, {"ni+ana", "say hola"}, ""},
        {"a message cut in two", {"say ho", "la|"}, {"say hola"}, ""},
        {"a message cut in three", {"sa", "y h", "ola|ver|"}, {"say hola", "ver"}, ""},
        {"the cut falls on the separator", {"say a", "|say b|"}, {"say a", "say b"}, ""},
        {"the last message waits for its end", {"say a|say b"}, {"say a"}, "say b"},
        {"an arrival that starts with the separator", {"|say a|"}, {"say a"}, ""},
        {"two separators in a row are passed over", {"say a||say b|", "say c|"}, {"say a", "say b", "say c"}, ""},
        {"an empty piece before a cut message", {"say a||say b", "c|say d|"}, {"say a", "say bc", "say d"}, ""},
        {"a waiting start and an empty piece", {"say a", "||say b|"}, {"say a", "say b"}, ""},
        {"separators only", {"|||", "|"}, {}, ""},
        {"a leading separator, then a message cut across arrivals",
         {"|sayIGNORED", "sayY-should-show|"},
         {"sayIGNOREDsayY-should-show"},
         ""},
        {"a leading separator and a waiting end", {"|say a", "|"}, {"say a"}, ""},
        {"nothing at all", {"", ""}, {}, ""},
        {"bytes of any value pass as they are", {wire("say \x01\xff\r\n|")}, {"say \x01\xff\r\n"}, ""},
    };
    for (const auto &row : table) {
        ChatFramer framer;
        EXPECT_EQ(show(feedAll(framer, row.arrivals)), show(row.messages)) << row.why;
        // The pending bytes are whatever follows the last separator after all arrivals have been
        // fed.
        EXPECT_EQ(framer.pending(), wire(row.pending)) << row.why;
    }
}

// However the network cuts a stream of ended messages, the same messages
// come out in the same order.
TEST(ChatFramer, EveryCutGivesTheSameMessages)
{
    const QByteArray stream = wire("ni+ana|say hola, qué tal|ver|spl|ni-ana|");
    const QByteArrayList whole = ChatFramer().feed(stream);
    ASSERT_EQ(whole.size(), 5);
    // Every pair of cut points is tried, including empty pieces. For example, first = second = 0
    // gives two empty arrivals followed by the whole stream.
    for (qsizetype first = 0; first <= stream.size(); ++first) {
        for (qsizetype second = first; second <= stream.size(); ++second) {
            ChatFramer framer;
            QByteArrayList got = framer.feed(stream.left(first));
            got += framer.feed(stream.mid(first, second - first));
            got += framer.feed(stream.mid(second));
            ASSERT_EQ(show(got), show(whole)) << "cut at " << first << " and " << second;
            ASSERT_TRUE(framer.pending().isEmpty());
        }
    }
}

TEST(ChatFramer, EveryMessageOfALongArrivalComesOut)
{
    QByteArray many;
    for (int i = 0; i < 500; ++i)
        many += "say " + QByteArray::number(i) + (i % 7 ? "\xA0" : "\xA0\xA0");
    ChatFramer framer;
    const QByteArrayList got = framer.feed(many + "say tr");
    ASSERT_EQ(got.size(), 500);
    EXPECT_EQ(got.front(), "say 0");
    EXPECT_EQ(got.back(), "say 499");
    // The pending "say tr" is joined with "uncado" to form the next message.
    EXPECT_EQ(framer.feed(wire("uncado|say next|")), (QByteArrayList{"say truncado", "say next"}));
}

TEST(ChatFramer, OverlongMessagesAreDroppedAndNothingGrowsWithoutEnd)
{
    const QByteArray huge(ChatFramer::MaxMessageBytes + 1, 'x');
    ChatFramer framer;
    // Arriving whole between separators.
    EXPECT_EQ(framer.feed(wire("say a|") + huge + wire("|say b|")), (QByteArrayList{"say a", "say b"}));
    // Trickling in without a separator: what waits stays bounded, and once
    // it is too long the message is dropped up to its end.
    for (int i = 0; i < 4; ++i) {
        // Each feed adds just over half the limit, so the second feed pushes the waiting message
        // past it. Pending still never exceeds MaxMessageBytes.
        EXPECT_TRUE(framer.feed(huge.left(ChatFramer::MaxMessageBytes / 2 + 1)).isEmpty());
        EXPECT_LE(framer.pending().size(), ChatFramer::MaxMessageBytes);
    }
    // The bytes up to the next separator belong to the dropped message, so "tail" is discarded and
    // only "say c" comes out.
    EXPECT_EQ(framer.feed(wire("tail|say c|")), QByteArrayList{"say c"});
    // A message of exactly the limit is still read.
    const QByteArray limit(ChatFramer::MaxMessageBytes, 'y');
    // Exactly MaxMessageBytes is accepted, while one byte more was dropped above.
    EXPECT_EQ(framer.feed(limit + '\xA0'), QByteArrayList{limit});
}

TEST(ChatFramer, TakePendingAndReset)
{
    ChatFramer framer;
    framer.feed(wire("say a|say unfinished"));
    // takePending returns the waiting bytes and clears them, so a second call returns nothing.
    EXPECT_EQ(framer.takePending(), "say unfinished");
    EXPECT_TRUE(framer.takePending().isEmpty());
    // After a take the next bytes start a new message.
    EXPECT_EQ(framer.feed(wire("say b|")), QByteArrayList{"say b"});

    framer.feed(wire("say a||say cut"));
    framer.reset();
    // reset discarded "say cut", so the new message does not start with it.
    EXPECT_EQ(framer.feed(wire("say fresh|")), QByteArrayList{"say fresh"});
}

} // namespace
