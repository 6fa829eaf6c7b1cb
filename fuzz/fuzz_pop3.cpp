// libFuzzer target for a POP3 server's answers (the layout of the input is in
// FuzzChunks.h). The answers are fed to the reply reader and to a mail
// check's dialogue, once whole and once in the pieces the input names; the
// two readings must agree reply for reply, event for event, message for
// message. The first piece-size byte also chooses the reader's data cap and
// which replies it expects as multi-line ones.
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
    QStringList messages;
};

template <class Feed>
Dialogue converse(qsizetype cap, Feed feed)
{
    Pop3Session session(cap);
    session.start(QStringLiteral("usuario"), QStringLiteral("clave"));
    Dialogue out;
    feed([&](const QByteArray &piece) {
        for (Pop3Session::Event &e : session.received(piece))
            out.events.push_back(std::move(e));
    });
    out.state = session.state();
    out.count = session.messageCount();
    out.number = session.messageNumber();
    for (const CMessages::Entry &m : session.messages())
        out.messages << m->MessageText();
    return out;
}

bool sameEvents(const std::vector<Pop3Session::Event> &a, const std::vector<Pop3Session::Event> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].bytes != b[i].bytes)
            return false;
    return true;
}

void checkDialogue(const Dialogue &d)
{
    using Kind = Pop3Session::Event::Kind;
    check(d.count >= 0 && d.count <= Pop3Session::MaxMessages, "a message count out of range");
    check(d.number >= 0 && d.number <= d.count, "a message number beyond the count");
    check(d.messages.size() <= d.number, "more messages kept than retrieved");
    int retrievals = 0;
    for (const Pop3Session::Event &e : d.events) {
        if (e.kind == Kind::Send) {
            check(e.bytes.endsWith("\r\n") && e.bytes.indexOf('\n') == e.bytes.size() - 1 &&
                      e.bytes.indexOf('\r') == e.bytes.size() - 2,
                  "a command that is not one line");
            if (e.bytes.startsWith("RETR "))
                ++retrievals;
        }
    }
    check(retrievals == d.number, "retrievals and message number disagree");
    for (const QString &text : d.messages)
        check(text.contains(QStringLiteral("\r\n\r\n")), "a message kept without an empty line");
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

    const Dialogue talkWhole = converse(cap, whole);
    const Dialogue talkPieces = converse(cap, pieces);
    check(sameEvents(talkWhole.events, talkPieces.events), "the dialogue's events depend on how the bytes were cut");
    check(talkWhole.state == talkPieces.state && talkWhole.count == talkPieces.count &&
              talkWhole.number == talkPieces.number && talkWhole.messages == talkPieces.messages,
          "the dialogue's outcome depends on how the bytes were cut");
    checkDialogue(talkWhole);
    return 0;
}
