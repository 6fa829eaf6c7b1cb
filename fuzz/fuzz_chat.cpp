// libFuzzer target for what the chat server sends (the layout of the input is
// in FuzzChunks.h). The bytes go to the message framer, the parser of one
// message and a connected session, once whole and once in the pieces the
// input names. However the bytes are cut, the two readings must agree
// message for message, and the sessions line for line; the messages are
// every non-empty piece between separators that is not overlong, none
// dropped; the user list and the log stay within their caps, and so does
// every line and nick, each of which holds no line break or other control
// character; a view that follows the session's listener holds its log. The
// session handled in turns of a few messages agrees with it handled at once.
#include "FuzzChunks.h"
#include "FuzzProgram.h"

#include "online/ChatFramer.h"
#include "online/ChatProtocol.h"
#include "online/ChatSession.h"

#include <algorithm>
#include <cstdint>

namespace {

using fuzzprogram::check;

const QString kVersion = QStringLiteral("Tolvena 1.0");

// The messages the bytes hold, read the plain way: every piece that a
// separator ends, empty and overlong ones left out.
QList<QByteArray> completeMessages(const QByteArray &bytes)
{
    QList<QByteArray> pieces = bytes.split(ChatProtocol::Separator);
    pieces.removeLast();
    pieces.removeIf([](const QByteArray &p) { return p.isEmpty() || p.size() > ChatFramer::MaxMessageBytes; });
    return pieces;
}

struct Framed {
    QList<QByteArray> messages;
    QByteArray pending;
};

template <class Feed>
Framed frame(Feed feed)
{
    ChatFramer framer;
    Framed out;
    feed([&](const QByteArray &piece) {
        const QList<QByteArray> messages = framer.feed(piece);
        for (const QByteArray &m : messages) {
            check(!m.isEmpty() && m.size() <= ChatFramer::MaxMessageBytes, "an empty or overlong message");
            check(!m.contains(ChatProtocol::Separator), "a message holding a separator");
            const ChatProtocol::ServerMessage parsed = ChatProtocol::parseServerMessage(m);
            check((parsed.command == ChatProtocol::Command::Ignored) == (m.size() < 3),
                  "a message of three bytes or more ignored, or a shorter one read");
            check(parsed.argument.size() == qMax<qsizetype>(0, m.size() - 3) ||
                      parsed.command == ChatProtocol::Command::Ignored,
                  "the argument is not the rest of the message");
        }
        out.messages << messages;
    });
    check(!framer.pending().contains(ChatProtocol::Separator), "waiting bytes holding a separator");
    check(framer.pending().size() <= ChatFramer::MaxMessageBytes, "more bytes waiting than one message");
    out.pending = framer.pending();
    return out;
}

// True when the text shows on one line: no control or format character,
// no line or paragraph separator.
bool onOneLine(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Other_Format ||
               category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
    });
}

struct Conversation {
    QList<QByteArray> replies;
    bool closed = false;
    bool connected = false;
    QString log;
    QStringList users;
    QString logAfterClose;
};

// `turn` 0 hands each piece to the session whole; otherwise the piece is
// taken and handled `turn` messages at a time, as the client does.
template <class Feed>
Conversation converse(Feed feed, qsizetype turn = 0)
{
    ChatSession session;
    // A view that follows the listener, as the chat panel's box does.
    QStringList view;
    session.setListener({[&](qsizetype dropped, const QStringList &appended) {
                             check(dropped >= 0 && dropped <= view.size(), "more lines dropped than the view shows");
                             view.remove(0, dropped);
                             view << appended;
                         },
                         [&] { view = QStringList{QString()}; }, {}, {}, {}});
    session.connectionMade(QStringLiteral("yo"));
    Conversation out;
    feed([&](const QByteArray &piece) {
        ChatSession::Reaction reaction;
        if (turn == 0) {
            reaction = session.received(piece, kVersion);
        } else {
            session.take(piece);
            do {
                const ChatSession::Reaction part = session.handleWaiting(kVersion, turn);
                reaction.replies << part.replies;
                reaction.closeConnection = reaction.closeConnection || part.closeConnection;
            } while (session.hasWaiting());
        }
        out.replies << reaction.replies;
        out.closed = out.closed || reaction.closeConnection;
        check(!reaction.closeConnection || !session.isConnected(), "a refused nick left the session connected");
        check(session.users().size() <= ChatSession::MaxUsers, "a user list beyond its cap");
        const QStringList log = session.log().split(QStringLiteral("\r\n"));
        check(log.size() <= ChatSession::MaxLogLines, "a log beyond its cap");
        check(view == log, "the view does not hold the log's lines");
        qsizetype logChars = 0;
        for (const QString &line : log) {
            check(line.size() <= ChatSession::MaxLineChars, "a log line beyond its length");
            check(onOneLine(line), "a log line holding a line break or control character");
            logChars += line.size() + 1;
        }
        check(logChars <= ChatSession::MaxLogChars, "a log beyond its characters");
        for (const QString &nick : session.users()) {
            check(nick.size() <= ChatSession::MaxNickChars, "a nick beyond its length");
            check(onOneLine(nick), "a nick holding a line break or control character");
        }
    });
    for (const QByteArray &reply : out.replies) {
        const qsizetype separators = reply.count(ChatProtocol::Separator);
        check(separators == (reply == ChatProtocol::probeReply() ? 1 : 0), "a reply carrying a separator");
    }
    out.connected = session.isConnected();
    out.log = session.log();
    out.users = session.users();
    session.connectionClosed();
    check(!session.isConnected() && session.users().isEmpty(), "a closed session still connected");
    check(session.log().endsWith(ChatSession::closedLine()), "a closed session's log does not say so");
    out.logAfterClose = session.log();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<fuzzchunks::Input> input = fuzzchunks::split(data, size);
    if (!input)
        return 0;
    auto whole = [&](auto piece) { piece(input->payload); };
    auto pieces = [&](auto piece) { fuzzchunks::forEachPiece(*input, piece); };

    const Framed frameWhole = frame(whole);
    const Framed framePieces = frame(pieces);
    const Conversation talkWhole = converse(whole);
    const Conversation talkPieces = converse(pieces);
    const Conversation talkTurns = converse(pieces, 3);
    check(frameWhole.messages == completeMessages(input->payload), "a complete message dropped or changed");
    check(frameWhole.messages == framePieces.messages && frameWhole.pending == framePieces.pending,
          "the messages depend on how the bytes were cut");
    check(talkWhole.replies == talkPieces.replies && talkWhole.closed == talkPieces.closed &&
              talkWhole.connected == talkPieces.connected && talkWhole.log == talkPieces.log &&
              talkWhole.users == talkPieces.users && talkWhole.logAfterClose == talkPieces.logAfterClose,
          "the conversation depends on how the bytes were cut");
    check(talkWhole.replies == talkTurns.replies && talkWhole.closed == talkTurns.closed &&
              talkWhole.connected == talkTurns.connected && talkWhole.log == talkTurns.log &&
              talkWhole.users == talkTurns.users && talkWhole.logAfterClose == talkTurns.logAfterClose,
          "the conversation depends on how many messages a turn handles");
    return 0;
}
