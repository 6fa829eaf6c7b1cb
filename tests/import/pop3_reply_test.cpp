// POP3 replies put together from bytes that arrive in pieces of any size:
// single status lines, multi-line data ending at the line ".", dot-unstuffing
// and the caps on sizes.
#include "import/Pop3Reply.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A taken reply reduced to the parts the tests compare; the defaulted == lets whole vectors of
// replies be compared in one EXPECT_EQ.
struct Framed {
    bool positive;
    QByteArray status;
    QByteArray data;
    bool oversized;
    bool operator==(const Framed &) const = default;
};

// Lets gtest print a failing Framed as its sign, its status and data in brackets, and an oversized
// mark.
std::ostream &operator<<(std::ostream &os, const Framed &f)
{
    return os << (f.positive ? "+" : "-") << " [" << f.status.toStdString() << "] [" << f.data.toStdString() << "]"
              << (f.oversized ? " oversized" : "");
}

// Frames `stream` fed in pieces of the sizes in `pieces` (repeated; the rest
// in one), expecting a multi-line reply where `multi` says so for each reply
// in turn.
std::vector<Framed> frame(const QByteArray &stream, const std::vector<bool> &multi, const std::vector<int> &pieces,
                          qsizetype maxData = Pop3ReplyReader::DefaultMaxDataBytes)
{
    Pop3ReplyReader reader(maxData);
    std::vector<Framed> out;
    // out.size() is the position of the next reply to be taken, so multi[i] arms the reader for
    // reply i; replies beyond the end of multi stay single-line.
    auto expectNext = [&] {
        if (out.size() < multi.size() && multi[out.size()])
            reader.expectMultiLine();
    };
    // The first reply's expectation has to be set before any bytes arrive.
    expectNext();
    qsizetype at = 0;
    std::size_t piece = 0;
    while (at < stream.size()) {
        // The sizes are used in turn and start over at the end of the list; an empty list feeds
        // the whole stream at once.
        const qsizetype size = pieces.empty() ? stream.size() : pieces[piece++ % pieces.size()];
        // The min trims the last piece to the bytes that are left; at may then pass the end, which
        // only ends the loop.
        reader.feed(QByteArrayView(stream).sliced(at, std::min(size, stream.size() - at)));
        at += size;
        // Every finished reply is drained after each piece, because one piece can complete
        // several. expectNext runs between takes, so when the stream comes in one piece the reader
        // has to apply an expectation to bytes it already holds.
        while (auto r = reader.takeReply()) {
            out.push_back({r->positive, r->status, r->data, r->oversized});
            expectNext();
        }
    }
    return out;
}

// multi gives, reply by reply, whether that reply is expected to carry data; replies lists the
// frames expected, in order.
struct ReplyCase {
    const char *what;
    QByteArray stream;
    std::vector<bool> multi;
    std::vector<Framed> replies;
};

// The static table is built on the first call and reused by every test that needs it.
const std::vector<ReplyCase> &replyCases()
{
    static const std::vector<ReplyCase> all = {
        {"a greeting and two answers", "+OK listo\r\n+OK\r\n-ERR no\r\n", {},
         {{true, "+OK listo", "", false}, {true, "+OK", "", false}, {false, "-ERR no", "", false}}},
        {"an incomplete line is not a reply", "+OK uno\r\n+OK do", {}, {{true, "+OK uno", "", false}}},
        {"a multi-line reply ends at the single dot and loses the dots it was stuffed with",
         "+OK 40 octetos\r\nSubject: s\r\n\r\n..linea\r\n...\r\n.x\r\n.\r\n+OK adios\r\n", {true, false},
         {{true, "+OK 40 octetos", "Subject: s\r\n\r\n.linea\r\n..\r\nx\r\n", false}, {true, "+OK adios", "", false}}},
        {"a line '. ' or '..' is data, not the end", "+OK\r\n. \r\n..\r\n.\r\n", {true},
         {{true, "+OK", " \r\n.\r\n", false}}},
        {"an empty message", "+OK\r\n.\r\n", {true}, {{true, "+OK", "", false}}},
        {"a refusal is one line even where data was expected", "-ERR no existe\r\n+OK\r\n", {true, false},
         {{false, "-ERR no existe", "", false}, {true, "+OK", "", false}}},
        {"lines ended by a bare LF count as lines", "+OK\nuno\n.\n", {true}, {{true, "+OK", "uno\r\n", false}}},
        {"a CR inside a line stays", "+OK a\rb\r\n", {}, {{true, "+OK a\rb", "", false}}},
        {"the expectation holds for one reply only", "+OK\r\nuno\r\n.\r\n", {true, false, false},
         {{true, "+OK", "uno\r\n", false}}},
        {"a single-line reply does not wait for data", "+OK\r\nuno\r\n.\r\n", {},
         {{true, "+OK", "", false}, {false, "uno", "", false}, {false, ".", "", false}}},
    };
    return all;
}

TEST(Pop3Reply, FramesTheSameRepliesHoweverTheBytesArePieced)
{
    // {} feeds everything at once; {5, 1} and {7, 2, 1} mix sizes so that piece edges land at
    // every position within the lines.
    const std::vector<std::vector<int>> piecings = {{}, {1}, {2}, {3}, {5, 1}, {7, 2, 1}};
    for (const ReplyCase &c : replyCases()) {
        for (const std::vector<int> &pieces : piecings) {
            // Only the first size of each piecing is named in the trace.
            SCOPED_TRACE(::testing::Message() << c.what << ", pieces of " << (pieces.empty() ? 0 : pieces[0]));
            EXPECT_EQ(frame(c.stream, c.multi, pieces), c.replies);
        }
    }
}

TEST(Pop3Reply, RandomPiecingsOfADialogueGiveTheSameReplies)
{
    QByteArray stream = "+OK hola\r\n+OK\r\n+OK\r\n+OK 2 90\r\n";
    stream += "+OK\r\nFrom: \"Tolvena Pelmaro\" <x@y>\r\n\r\n..punto\r\n.\r\n";
    stream += "+OK\r\nSubject: dos\r\n\r\ncuerpo\r\n.\r\n+OK adios\r\n";
    // The fifth and sixth replies answer RETR and carry data; every other reply is a single line.
    const std::vector<bool> multi = {false, false, false, false, true, true, false};
    // Fed in one piece, the stream gives the reference that every random piecing must match.
    const std::vector<Framed> whole = frame(stream, multi, {});
    ASSERT_EQ(whole.size(), 7u);
    // The stuffed "..punto" comes out as ".punto", and the final dot line is not part of the data.
    EXPECT_EQ(whole[4].data, QByteArray("From: \"Tolvena Pelmaro\" <x@y>\r\n\r\n.punto\r\n"));
    // A fixed seed makes the 200 rounds the same on every run.
    QRandomGenerator random(20061);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> pieces;
        for (int i = 0; i < 40; ++i)
            pieces.push_back(1 + int(random.bounded(12)));
        ASSERT_EQ(frame(stream, multi, pieces), whole) << "round " << round;
    }
}

TEST(Pop3Reply, SizesAreCapped)
{
    // A status line beyond the cap is cut and marked; the reply still ends at
    // its line end.
    const QByteArray longStatus = "+OK " + QByteArray(2 * Pop3ReplyReader::MaxStatusBytes, 'a');
    // 1000-byte pieces split the long line, so the cap has to hold across several feeds.
    const std::vector<Framed> status = frame(longStatus + "\r\n+OK\r\n", {}, {1000});
    ASSERT_EQ(status.size(), 2u);
    EXPECT_TRUE(status[0].oversized);
    EXPECT_EQ(status[0].status.size(), Pop3ReplyReader::MaxStatusBytes);
    EXPECT_EQ(status[1], (Framed{true, "+OK", "", false}));

    // Data beyond the cap is dropped whole, by total size or by one long
    // line, and the reply still ends at its dot line.
    const std::vector<Framed> many = frame("+OK\r\n0123456789\r\n0123456789\r\n.\r\n+OK\r\n", {true}, {3}, 20);
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(many[0], (Framed{true, "+OK", "", true}));
    EXPECT_EQ(many[1], (Framed{true, "+OK", "", false}));
    // One 102-byte line is over the cap by itself.
    const std::vector<Framed> oneLine = frame("+OK\r\n" + QByteArray(100, 'x') + "\r\n.\r\n", {true}, {7}, 20);
    ASSERT_EQ(oneLine.size(), 1u);
    EXPECT_EQ(oneLine[0], (Framed{true, "+OK", "", true}));
    // Exactly at the cap is kept.
    const std::vector<Framed> fits = frame("+OK\r\n012345678901234567\r\n.\r\n", {true}, {}, 20);
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_EQ(fits[0], (Framed{true, "+OK", "012345678901234567\r\n", false}));

    // A line that never ends keeps no more than the cap.
    Pop3ReplyReader reader;
    for (int i = 0; i < 64; ++i)
        reader.feed(QByteArray(1024, 'z'));
    EXPECT_FALSE(reader.takeReply());
    reader.feed("\r\n");
    const auto r = reader.takeReply();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->oversized);
    EXPECT_EQ(r->status.size(), Pop3ReplyReader::MaxStatusBytes);
}

TEST(Pop3Reply, ResetForgetsWhatWasHalfRead)
{
    Pop3ReplyReader reader;
    reader.expectMultiLine();
    reader.feed("+OK\r\nmedio mensaje");
    EXPECT_FALSE(reader.takeReply());
    // reset drops both the buffered half reply and the multi-line expectation: the next status is
    // taken by itself, with empty data.
    reader.reset();
    reader.feed("+OK nueva\r\n");
    const auto r = reader.takeReply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, QByteArray("+OK nueva"));
    EXPECT_TRUE(r->data.isEmpty());
}

} // namespace
