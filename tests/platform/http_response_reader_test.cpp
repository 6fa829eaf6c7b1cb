// The answer reader, fed as a connection may cut the bytes: whole, in two
// pieces split at every byte, and one byte at a time. Every way must read
// the same answer.
#include "platform/HttpResponseReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using State = HttpResponseReader::State;
using Framing = HttpResponseReader::Framing;

// Gives each state a printable name so that a failed check shows which state came back rather than
// a bare enum value.
const char *nameOf(State state)
{
    switch (state) {
    case State::Head:
        return "Head";
    case State::Body:
        return "Body";
    case State::Complete:
        return "Complete";
    case State::Failed:
        return "Failed";
    }
    // Reached only for a value outside the four states that the switch handles; it also gives the
    // function a return on every path.
    return "?";
}

// The result of one full feeding. Only state is meaningful when it is Failed.
struct Outcome {
    State state = State::Head;
    int status = 0;
    Framing framing = Framing::Unknown;
    std::string body;
};

// Feeds the pieces in order, taking the body after each, then the close
// when asked.
Outcome read(const std::vector<QByteArrayView> &pieces, bool close)
{
    // Each feeding gets a fresh reader, so no state carries over between the whole, split and
    // bytewise runs of a case.
    HttpResponseReader reader;
    Outcome out;
    for (const QByteArrayView piece : pieces) {
        reader.feed(piece);
        // The body is taken after every piece. Each call must hand over only bytes not yet taken,
        // or the split and bytewise runs would repeat bytes in the joined body.
        out.body += reader.takeBody().toStdString();
    }
    if (close)
        reader.closed();
    // The body is taken once more after the close, because the close can end an until-close body.
    // For example, "a\r" is expected as the body in that case.
    out.body += reader.takeBody().toStdString();
    out.state = reader.state();
    out.status = reader.status();
    out.framing = reader.framing();
    return out;
}

// One expected reading. Failed cases give only what, bytes, close and state, and their status,
// framing and body keep the defaults and go unchecked.
struct Case {
    const char *what;
    std::string bytes;
    bool close; // the peer closes after the bytes
    State state;
    int status = 0;
    Framing framing = Framing::Unknown;
    std::string body = {};
};

// Status-line prefixes that many cases share. chunked also ends the head, so what follows it is
// chunk data.
const std::string ok11 = "HTTP/1.1 200 OK\r\n";
const std::string ok10 = "HTTP/1.0 200 OK\r\n";
const std::string chunked = ok11 + "Transfer-Encoding: chunked\r\n\r\n";

// Every case is run whole, split into two pieces at every byte, and one byte at a time. Cases with
// close false check the reader mid-stream, and those with close true check how the close settles
// it.
const Case cases[] = {
    // Content-Length
    {"length", ok11 + "Content-Length: 5\r\n\r\nhello", false, State::Complete, 200, Framing::Length, "hello"},
    {"length, bytes after the body", ok11 + "Content-Length: 3\r\n\r\nhello", true, State::Complete, 200,
     Framing::Length, "hel"},
    {"length zero", ok11 + "Content-Length: 0\r\n\r\n", false, State::Complete, 200, Framing::Length, ""},
    {"length, still coming", ok11 + "Content-Length: 10\r\n\r\nhello", false, State::Body, 200, Framing::Length,
     "hello"},
    {"length, cut", ok11 + "Content-Length: 10\r\n\r\nhello", true, State::Failed},
    {"length given twice alike", ok11 + "Content-Length: 2\r\ncontent-length: 2, 2\r\n\r\nab", false,
     State::Complete, 200, Framing::Length, "ab"},
    {"lengths that disagree", ok11 + "Content-Length: 2, 3\r\n\r\nabc", true, State::Failed},
    {"length not a number", ok11 + "Content-Length: 2x\r\n\r\nab", true, State::Failed},
    {"length negative", ok11 + "Content-Length: -2\r\n\r\nab", true, State::Failed},
    {"length empty", ok11 + "Content-Length:\r\n\r\nab", true, State::Failed},
    {"length beyond any count", ok11 + "Content-Length: 99999999999999999999\r\n\r\nab", true, State::Failed},

    // Chunked transfer coding
    {"chunked with extensions and trailer fields",
     chunked + "5;name=value\r\nhello\r\nA ; a=\"b;c\" ;d\r\n, world!!!\r\n0;last\r\nExpires: never\r\nX-Sum: 1\r\n\r\n",
     false, State::Complete, 200, Framing::Chunked, "hello, world!!!"},
    {"chunked, hex in capitals with leading zeros, coding in capitals",
     ok11 + "Transfer-Encoding: Chunked\r\n\r\n00A\r\n0123456789\r\n000\r\n\r\n", false, State::Complete, 200,
     Framing::Chunked, "0123456789"},
    {"chunked, bare line feeds", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n3\nabc\n0\n\n", false,
     State::Complete, 200, Framing::Chunked, "abc"},
    {"chunked wins over a length", ok11 + "Content-Length: 100\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
     false, State::Complete, 200, Framing::Chunked, "abc"},
    {"chunked, still coming", chunked + "3\r\nabc\r\n", false, State::Body, 200, Framing::Chunked, "abc"},
    {"chunked, closed before its last chunk", chunked + "3\r\nabc\r\n", true, State::Failed},
    {"chunked, closed inside a chunk", chunked + "5\r\nab", true, State::Failed},
    {"chunked, closed inside the size line", chunked + "3\r\nabc\r\n0", true, State::Failed},
    {"chunked, closed before the end of the trailer part", chunked + "3\r\nabc\r\n0\r\n", true, State::Failed},
    {"chunked, closed inside a trailer field", chunked + "3\r\nabc\r\n0\r\nX: 1\r\n", true, State::Failed},
    {"chunked, data longer than its size", chunked + "3\r\nabcd\r\n0\r\n\r\n", true, State::Failed},
    {"chunked, data followed by a lone CR", chunked + "3\r\nabc\rx0\r\n\r\n", true, State::Failed},
    {"chunked, size not hex", chunked + "x\r\nabc\r\n0\r\n\r\n", true, State::Failed},
    {"chunked, size missing", chunked + ";a=b\r\nabc\r\n0\r\n\r\n", true, State::Failed},
    {"chunked, blank before the size", chunked + " 3\r\nabc\r\n0\r\n\r\n", true, State::Failed},
    {"chunked, text after the size", chunked + "3 abc\r\nabc\r\n0\r\n\r\n", true, State::Failed},
    {"chunked, size beyond any count", chunked + "10000000000000000\r\nabc\r\n0\r\n\r\n", true, State::Failed},
    {"chunked, trailer line without a colon", chunked + "0\r\nnot a field\r\n\r\n", true, State::Failed},
    {"chunked under another coding", ok11 + "Transfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", true,
     State::Failed},
    {"another coding alone", ok11 + "Transfer-Encoding: gzip\r\n\r\nabc\n", true, State::Failed},
    {"chunked in a 1.0 answer", ok10 + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", true, State::Failed},

    // Neither: the close ends the body
    {"until close, whole last line", ok10 + "\r\na\r\nb\n", true, State::Complete, 200, Framing::UntilClose,
     "a\r\nb\n"},
    {"until close, last line ends in CR", ok11 + "\r\na\r", true, State::Complete, 200, Framing::UntilClose, "a\r"},
    {"until close, empty", ok11 + "\r\n", true, State::Complete, 200, Framing::UntilClose, ""},
    {"until close, still coming", ok11 + "\r\na\n", false, State::Body, 200, Framing::UntilClose, "a\n"},
    {"until close, last line cut", ok11 + "\r\na\nb", true, State::Failed},

    // Statuses
    {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Complete, 204, Framing::None, ""},
    {"not modified, with a length", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", false,
     State::Complete, 304, Framing::None, ""},
    {"interim answers before the final one",
     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n" + ok11 + "Content-Length: 2\r\n\r\nok",
     false, State::Complete, 200, Framing::Length, "ok"},
    {"interim answer only", "HTTP/1.1 100 Continue\r\n\r\n", true, State::Failed},
    {"switching protocols", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n", true, State::Failed},
    {"error answer read as any other", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", false,
     State::Complete, 404, Framing::Length, "not found"},
    {"status without a reason", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", false, State::Complete, 200,
     Framing::Length, "x"},

    // The head
    {"head, still coming", ok11 + "Content-Len", false, State::Head},
    {"head, cut", ok11 + "Content-Len", true, State::Failed},
    {"nothing at all", "", true, State::Failed},
    {"not HTTP", "ICY 200 OK\r\n\r\nabc\n", true, State::Failed},
    {"another major version", "HTTP/2 200\r\n\r\nabc\n", true, State::Failed},
    {"status of two digits", "HTTP/1.1 20 OK\r\n\r\nabc\n", true, State::Failed},
    {"status with a letter", "HTTP/1.1 2x0 OK\r\n\r\nabc\n", true, State::Failed},
    {"status out of range", "HTTP/1.1 600 OK\r\n\r\nabc\n", true, State::Failed},
    {"no blank after the status", "HTTP/1.1 200OK\r\n\r\nabc\n", true, State::Failed},
    {"empty line before the status", "\r\n" + ok11 + "\r\nabc\n", true, State::Failed},
    {"field without a colon", ok11 + "Content-Length 5\r\n\r\nhello", true, State::Failed},
    {"field without a name", ok11 + ": 5\r\n\r\nhello", true, State::Failed},
    {"blank before the colon", ok11 + "Content-Length : 5\r\n\r\nhello", true, State::Failed},
    {"field folded onto a second line", ok11 + "X-A: a\r\n b\r\n\r\nhello\n", true, State::Failed},
    {"lone CR inside a line", ok11 + "X-A: a\rb\r\n\r\nhello\n", true, State::Failed},
    {"NUL inside a line", ok11 + std::string("X-A: a\0b\r\n\r\nhello\n", 18), true, State::Failed},
};

// Checks one feeding against its case, tagged with how the bytes were cut. ASSERT_EQ returns only
// from this helper, so a wrong state skips the remaining checks for this feeding while the test's
// loop carries on.
void expectOutcome(const Case &c, const Outcome &got, const std::string &how)
{
    SCOPED_TRACE(how);
    ASSERT_EQ(nameOf(got.state), std::string(nameOf(c.state)));
    // A failed reading has no answer to compare, so its status, framing and body are not checked.
    if (c.state == State::Failed)
        return;
    EXPECT_EQ(got.status, c.status);
    // Framing is compared as int so that a mismatch prints as numbers.
    EXPECT_EQ(int(got.framing), int(c.framing));
    EXPECT_EQ(got.body, c.body);
}

TEST(HttpResponseReaderTest, ReadsTheSameAnswerHoweverTheBytesArrive)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Copied into a QByteArray so that the views below point into storage that lives for this
        // whole case.
        const QByteArray bytes = QByteArray::fromStdString(c.bytes);
        const QByteArrayView all(bytes);
        expectOutcome(c, read({all}, c.close), "whole");
        // The bound includes size, so there are size+1 splits. For a 5-byte input, at=0 sends an
        // empty first piece and at=5 an empty second one, and feeding an empty piece must change
        // nothing.
        for (qsizetype at = 0; at <= all.size(); ++at)
            expectOutcome(c, read({all.first(at), all.sliced(at)}, c.close), "split at byte " + std::to_string(at));
        std::vector<QByteArrayView> bytewise;
        // For an input of no bytes, such as "nothing at all", this leaves the vector empty, so
        // only the close reaches the reader.
        for (qsizetype at = 0; at < all.size(); ++at)
            bytewise.push_back(all.sliced(at, 1));
        expectOutcome(c, read(bytewise, c.close), "a byte at a time");
    }
}

// Header lookup ignores case in both the field name and the query. "  /a b \t" comes back as "/a
// b": the outer blanks and tab go, while the inner space stays. The two cookie fields are joined
// with ", " in order of arrival. An empty field counts as present and reads as an empty
// QByteArray.
TEST(HttpResponseReaderTest, HeaderFieldsAreFoundWhateverTheirCase)
{
    HttpResponseReader reader;
    reader.feed("HTTP/1.1 301 Moved\r\nLOCATION:  /a b \t\r\nSet-Cookie: a=1\r\nset-cookie:b=2\r\nX-Empty:\r\n"
                "Content-Length: 0\r\n\r\n");
    ASSERT_EQ(reader.state(), State::Complete);
    EXPECT_EQ(reader.status(), 301);
    EXPECT_EQ(reader.header("Location"), QByteArray("/a b"));
    EXPECT_EQ(reader.header("SET-COOKIE"), QByteArray("a=1, b=2"));
    EXPECT_TRUE(reader.hasHeader("x-empty"));
    EXPECT_EQ(reader.header("x-empty"), QByteArray());
    // No Transfer-Encoding field was sent, so hasHeader reports it absent even though the answer
    // is complete.
    EXPECT_FALSE(reader.hasHeader("Transfer-Encoding"));
}

// Interim answers leave none of their fields to the final one.
TEST(HttpResponseReaderTest, FieldsOfAnInterimAnswerAreDropped)
{
    HttpResponseReader reader;
    // A 103 answer ends its head but is not the final answer, so the reader stays in Head with
    // status 0.
    reader.feed("HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n");
    EXPECT_EQ(reader.state(), State::Head);
    EXPECT_EQ(reader.status(), 0);
    reader.feed("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(reader.state(), State::Complete);
    // Link came only with the 103, so it must not be visible once the 200 is complete.
    EXPECT_FALSE(reader.hasHeader("link"));
}

// A peer that never ends its head or a chunk-size line is not buffered
// without end; a head just within the limit is read.
TEST(HttpResponseReaderTest, OverlongHeadsAndChunkLinesFail)
{
    // One overlong input. start is fed once, then filler fill times, then end.
    struct Limit {
        const char *what;
        QByteArray start;
        QByteArray filler;
        qsizetype fill;
        QByteArray end;
        State state;
    };
    const QByteArray head = "HTTP/1.1 200 OK\r\nX-Pad: ";
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // head is 24 bytes: 17 for the status line and 7 for "X-Pad: ". With headRoom pad bytes, head
    // plus pad plus "\r\n\r\n" comes to exactly MaxHeadBytes, and one more pad byte goes over.
    const qsizetype headRoom = HttpResponseReader::MaxHeadBytes - head.size() - 4; // the CRLF pair after the pad
    // The head within the limit has no framing field in a 1.1 answer, so it is read until close
    // and stays in Body. For many short fields, each "X: 1\r\n" is 6 bytes, and MaxHeadBytes/6+1
    // of them always exceed MaxHeadBytes. The trailer part is held to the same head limit.
    const Limit limits[] = {
        {"head within the limit", head, "a", headRoom, "\r\n\r\n", State::Body},
        {"head one byte over", head, "a", headRoom + 1, "\r\n\r\n", State::Failed},
        {"head without a line end", head, "a", 2 * HttpResponseReader::MaxHeadBytes, "", State::Failed},
        {"many short fields", "HTTP/1.1 200 OK\r\n", "X: 1\r\n", HttpResponseReader::MaxHeadBytes / 6 + 1, "\r\n",
         State::Failed},
        {"chunk extension without end", chunkedHead + "1;x=", "a", 2 * HttpResponseReader::MaxChunkLineBytes, "",
         State::Failed},
        {"trailer part without end", chunkedHead + "0\r\n", "X: 1\r\n", HttpResponseReader::MaxHeadBytes / 6 + 1, "",
         State::Failed},
    };
    for (const Limit &l : limits) {
        SCOPED_TRACE(l.what);
        HttpResponseReader reader;
        reader.feed(l.start);
        // The filler goes in as many small feeds, so the limit must hold across feeds and not just
        // within one.
        for (qsizetype n = 0; n < l.fill; ++n)
            reader.feed(l.filler);
        reader.feed(l.end);
        // Compared by name, as in expectOutcome, so that a failure prints readable states.
        EXPECT_EQ(nameOf(reader.state()), std::string(nameOf(l.state)));
    }
}

} // namespace
