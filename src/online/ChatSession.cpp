#include "online/ChatSession.h"

#include "online/ChatProtocol.h"
#include "text/TextConversions.h"

#include <QCryptographicHash>
#include <algorithm>

using ChatProtocol::Command;

namespace {

// The nick as the user list shows it.
QString shownNick(const QString &nick) { return shownOnOneLine(nick, ChatSession::MaxNickChars); }

// What tells apart two nicks that are shown alike once cut or cleaned.
QByteArray wholeNickDigest(const QString &nick, const QString &shown)
{
    if (shown == nick)
        return {};
    const QByteArrayView bytes(reinterpret_cast<const char *>(nick.utf16()), nick.size() * qsizetype(sizeof(char16_t)));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

QByteArray ChatSession::connectionMade(const QString &typedNick)
{
    nick_ = ChatProtocol::sanitized(typedNick);
    connected_ = true;
    framer_.reset();
    dropWaiting();
    startLog(QString());
    if (listener_.logCleared)
        listener_.logCleared();
    return ChatProtocol::nickAnnouncement(nick_);
}

ChatSession::Reaction ChatSession::received(const QByteArray &bytes, const QString &version)
{
    take(bytes);
    return handleWaiting(version, waiting_.size());
}

void ChatSession::take(const QByteArray &bytes)
{
    if (!connected_)
        return;
    if (!hasWaiting())
        dropWaiting();
    waiting_ << framer_.feed(bytes);
}

ChatSession::Reaction ChatSession::handleWaiting(const QString &version, qsizetype most)
{
    Reaction reaction;
    for (qsizetype handled = 0; connected_ && hasWaiting() && handled < most; ++handled) {
        const QByteArray message = waiting_.at(waitingAt_++);
        if (!handle(message, version, reaction)) {
            // Refused: the session is over and nothing more of it is read.
            reaction.closeConnection = true;
        }
    }
    if (!hasWaiting())
        dropWaiting();
    tellLog();
    return reaction;
}

ChatSession::Reaction ChatSession::quiet(const QString &version)
{
    if (!connected_ || !hasPending())
        return {};
    // The unended message comes after those still waiting.
    waiting_ << framer_.takePending();
    return handleWaiting(version, waiting_.size() - waitingAt_);
}

void ChatSession::dropWaiting()
{
    waiting_.clear();
    waitingAt_ = 0;
}

bool ChatSession::handle(const QByteArray &message, const QString &version, Reaction &reaction)
{
    const ChatProtocol::ServerMessage m = ChatProtocol::parseServerMessage(message);
    switch (m.command) {
    case Command::Refused:
        appendLog(refusedLine());
        disconnectionSteps();
        return false;
    case Command::Version:
        reaction.replies << ChatProtocol::versionReply(version);
        break;
    case Command::Probe:
        reaction.replies << ChatProtocol::probeReply();
        break;
    case Command::UserIn:
        addUser(m.argument);
        break;
    case Command::UserOut:
        removeUsers(m.argument);
        break;
    case Command::Say:
        appendLog(m.argument);
        break;
    case Command::Ignored:
    case Command::Nik:
    case Command::Cls:
    case Command::Other:
        break;
    }
    return true;
}

bool ChatSession::connectionClosed()
{
    if (!connected_)
        return false;
    // Messages may wait still, the last one without its separator; the
    // replies they ask for have nowhere to go.
    if (hasPending())
        waiting_ << framer_.takePending();
    if (hasWaiting())
        handleWaiting(QString(), waiting_.size() - waitingAt_);
    if (connected_)
        disconnectionSteps();
    tellLog();
    return true;
}

void ChatSession::disconnectionSteps()
{
    connected_ = false;
    framer_.reset();
    dropWaiting();
    appendLog(closedLine());
    users_.clear();
    wholeNickDigests_.clear();
    if (listener_.usersCleared)
        listener_.usersCleared();
}

QByteArray ChatSession::lineToSend(const QString &typed) const { return ChatProtocol::chatLine(nick_, typed); }

void ChatSession::lineSent(const QString &typed)
{
    appendLog(ChatProtocol::echoLine(nick_, typed));
    tellLog();
}

void ChatSession::sendRefused()
{
    appendLog(notConnectedLine());
    tellLog();
}

void ChatSession::serverNotReading()
{
    if (!connected_)
        return;
    appendLog(notReadingLine());
    disconnectionSteps();
    tellLog();
}

void ChatSession::startLog(const QString &firstLine)
{
    log_ = QStringList{firstLine};
    logChars_ = firstLine.size() + 1;
    toldLines_ = 1;
    untoldAppended_ = 0;
    untoldDropped_ = 0;
}

void ChatSession::appendLog(const QString &line)
{
    const QString shown = shownOnOneLine(line, MaxLineChars);
    log_ << shown;
    logChars_ += shown.size() + 1;
    // A cut line is far shorter than MaxLogChars, so the new line and the
    // one before it always stay.
    ++untoldAppended_;
    while (log_.size() > MaxLogLines || logChars_ > MaxLogChars) {
        logChars_ -= log_.constFirst().size() + 1;
        log_.removeFirst();
        ++untoldDropped_;
    }
}

void ChatSession::tellLog()
{
    if (untoldAppended_ == 0)
        return;
    // The oldest lines go first: those the view shows, then those appended
    // since, which it never needs to see.
    const qsizetype shownDropped = std::min(untoldDropped_, toldLines_);
    const qsizetype kept = untoldAppended_ - (untoldDropped_ - shownDropped);
    toldLines_ = log_.size();
    untoldAppended_ = 0;
    untoldDropped_ = 0;
    if (listener_.logChanged)
        listener_.logChanged(shownDropped, log_.mid(log_.size() - kept));
}

void ChatSession::addUser(const QString &nick)
{
    if (users_.size() >= MaxUsers)
        removeUser(0);
    const QString shown = shownNick(nick);
    users_ << shown;
    wholeNickDigests_ << wholeNickDigest(nick, shown);
    if (listener_.userAdded)
        listener_.userAdded(shown);
}

void ChatSession::removeUser(qsizetype index)
{
    users_.removeAt(index);
    wholeNickDigests_.removeAt(index);
    if (listener_.userRemoved)
        listener_.userRemoved(index);
}

void ChatSession::removeUsers(const QString &nick)
{
    if (nick.isEmpty())
        return;
    // The nick compares exactly: a nick shown otherwise by its digest as
    // well. The scan runs over the indexes the list had when it began and
    // goes on with the next index after a removal: of two equal nicks in a
    // row only the first goes in one pass.
    const QString shown = shownNick(nick);
    const QByteArray digest = wholeNickDigest(nick, shown);
    const qsizetype count = users_.size();
    for (qsizetype i = 0; i < count && i < users_.size(); ++i) {
        if (users_.at(i) == shown && wholeNickDigests_.at(i) == digest)
            removeUser(i);
    }
}
