// libFuzzer target for a POP3 server's answers (the layout of the input is in
// FuzzChunks.h). The answers are fed to the reply reader and to a mail
// check's dialogue, once whole and once in the pieces the input names; the
// two readings must agree reply for reply, event for event, message for
// message. The first piece-size byte also chooses the reader's data cap,
// which replies it expects as multi-line ones and whether the dialogue's
// connection is encrypted from its start; a turn to TLS (STLS) is taken as
// done once the input is spent. The dialogue keeps to its caps, and the
// login never goes out between a STLS and the end of the handshake.
#include "FuzzChunks.h"
#include "FuzzProgram.h"

#include "import/Pop3Reply.h"
#include "import/Pop3Session.h"

#include <cstdint>
#include <vector>

namespace {

using fuzzprogram::check;

struct Reading {
    std::vector<Pop3Reply> replies;
    bool operator==(const Reading &o) const
    {
        if (replies.size() != o.replies.size())
            return false;
        for (size_t i = 0; i < replies.size(); ++i) {
            const Pop3Reply &a = replies[i];
            const Pop3Reply &b = o.replies[i];
            if (a.positive != b.positive || a.status != b.status || a.data != b.data || a.oversized != b.oversized)
                return false;
        }
        return true;
    }
};

// Reads the replies of the pieces; the k-th reply is expected as a
// multi-line one when bit k % 8 of `pattern` is set.
template <class Feed>
Reading readReplies(qsizetype cap, quint8 pattern, Feed feed)
{
    Pop3ReplyReader reader(cap);
    Reading out;
    auto expect = [&] {
        if (pattern >> (out.replies.size() % 8) & 1)
            reader.expectMultiLine();
    };
    expect();
    feed([&](const QByteArray &piece) {
        reader.feed(piece);
        while (std::optional<Pop3Reply> reply = reader.takeReply()) {
            out.replies.push_back(std::move(*reply));
            expect();
        }
    });
    return out;
}

void checkReply(const Pop3Reply &reply, qsizetype cap)
{
    check(reply.status.size() <= Pop3ReplyReader::MaxStatusBytes, "a status line beyond the cap");
    check(!reply.status.contains('\n'), "a status line holding a line feed");
    check(reply.positive == reply.status.startsWith('+'), "the sign is not the status line's");
    check(reply.data.size() <= cap, "reply data beyond the cap");
    check(reply.data.isEmpty() || reply.data.endsWith("\r\n"), "reply data not ended by a line end");
    check(!reply.oversized || reply.data.isEmpty(), "data kept for a reply beyond the cap");
}

struct Dialogue {
    std::vector<Pop3Session::Event> events;
    int state = 0;
    qint16 count = 0;
    qint16 number = 0;
    qint16 first = 0;
    qsizetype bytes = 0;
    bool inClear = false;
    QStringList messages;
};

// The caps of the dialogue under test: small, so that inputs reach them.
constexpr qint16 kMaxRetrieved = 5;
qsizetype checkCap(qsizetype messageCap) { return messageCap * 3; }

template <class Feed>
Dialogue converse(qsizetype cap, bool encrypted, Feed feed)
{
    Pop3Session session(cap, checkCap(cap), kMaxRetrieved);
    session.start(QStringLiteral("usuario"), QStringLiteral("clave"), encrypted);
    Dialogue out;
    const auto take = [&](std::vector<Pop3Session::Event> events) {
        for (Pop3Session::Event &e : events) {
            if (e.kind == Pop3Session::Event::Kind::Message)
                out.messages << e.message->MessageText();
            out.events.push_back(std::move(e));
        }
    };
    feed([&](const QByteArray &piece) { take(session.received(piece)); });
    take(session.tlsStarted());
    out.state = session.state();
    out.count = session.messageCount();
    out.number = session.messageNumber();
    out.first = session.firstRetrieved();
    out.bytes = session.bytesRetrieved();
    out.inClear = session.passwordInClear();
    return out;
}

bool sameEvents(const std::vector<Pop3Session::Event> &a, const std::vector<Pop3Session::Event> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].bytes != b[i].bytes || a[i].text != b[i].text)
            return false;
        if (bool(a[i].message) != bool(b[i].message) ||
            (a[i].message && a[i].message->MessageText() != b[i].message->MessageText()))
            return false;
    }
    return true;
}

void checkDialogue(const Dialogue &d, qsizetype cap, bool encrypted)
{
    using Kind = Pop3Session::Event::Kind;
    check(d.count >= 0 && d.count <= Pop3Session::MaxMessages, "a message count out of range");
    check(d.number >= 0 && d.number <= d.count, "a message number beyond the count");
    check(d.bytes <= checkCap(cap), "more bytes retrieved than a check may");
    int retrievals = 0;
    bool stlsAsked = false, tlsStarted = false, passSent = false;
    for (const Pop3Session::Event &e : d.events) {
        if (e.kind == Kind::Send) {
            check(e.bytes.endsWith("\r\n") && e.bytes.indexOf('\n') == e.bytes.size() - 1 &&
                      e.bytes.indexOf('\r') == e.bytes.size() - 2,
                  "a command that is not one line");
            if (e.bytes.startsWith("RETR ")) {
                check(e.bytes == "RETR " + QByteArray::number(d.first + retrievals) + "\r\n",
                      "retrievals out of order");
                ++retrievals;
            }
            if (e.bytes.startsWith("STLS"))
                stlsAsked = true;
            if (e.bytes.startsWith("USER ") || e.bytes.startsWith("PASS "))
                check(!stlsAsked || tlsStarted, "the login sent before the turn to TLS");
            if (e.bytes.startsWith("PASS "))
                passSent = true;
        } else if (e.kind == Kind::StartTls) {
            tlsStarted = true;
        }
    }
    check(!encrypted || !stlsAsked, "STLS asked on a connection encrypted already");
    check(d.inClear == (passSent && !encrypted && !tlsStarted), "a password in the clear not told, or told wrongly");
    check(retrievals <= kMaxRetrieved, "more messages retrieved than a check may");
    check(retrievals == 0 || retrievals == d.number - d.first + 1, "retrievals and message number disagree");
    check(d.messages.size() <= retrievals, "more messages handed on than retrieved");
    for (const QString &text : d.messages)
        check(text.contains(QStringLiteral("\r\n\r\n")), "a message handed on without an empty line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<fuzzchunks::Input> input = fuzzchunks::split(data, size);
    if (!input)
        return 0;
    const quint8 choice = quint8(input->sizes.at(0));
    // Data caps from a few bytes up; 255 stands for the program's own.
    const qsizetype cap = choice == 255 ? Pop3ReplyReader::DefaultMaxDataBytes : 8 + qsizetype(choice) * 8;
    auto whole = [&](auto piece) { piece(input->payload); };
    auto pieces = [&](auto piece) { fuzzchunks::forEachPiece(*input, piece); };

    const Reading readWhole = readReplies(cap, choice, whole);
    const Reading readPieces = readReplies(cap, choice, pieces);
    check(readWhole == readPieces, "the replies depend on how the bytes were cut");
    for (const Pop3Reply &reply : readWhole.replies)
        checkReply(reply, cap);

    const bool encrypted = choice & 1;
    const Dialogue talkWhole = converse(cap, encrypted, whole);
    const Dialogue talkPieces = converse(cap, encrypted, pieces);
    check(sameEvents(talkWhole.events, talkPieces.events), "the dialogue's events depend on how the bytes were cut");
    check(talkWhole.state == talkPieces.state && talkWhole.count == talkPieces.count &&
              talkWhole.number == talkPieces.number && talkWhole.messages == talkPieces.messages &&
              talkWhole.bytes == talkPieces.bytes && talkWhole.inClear == talkPieces.inClear,
          "the dialogue's outcome depends on how the bytes were cut");
    checkDialogue(talkWhole, cap, encrypted);
    return 0;
}
