#include "online/ChatSession.h"

#include "online/ChatProtocol.h"

using ChatProtocol::Command;

QByteArray ChatSession::connectionMade(const QString &typedNick)
{
    nick_ = ChatProtocol::sanitized(typedNick);
    connected_ = true;
    framer_.reset();
    log_ = QStringList{QString()};
    if (listener_.logCleared)
        listener_.logCleared();
    return ChatProtocol::nickAnnouncement(nick_);
}

ChatSession::Reaction ChatSession::received(const QByteArray &bytes, const QString &version)
{
    if (!connected_)
        return {};
    return handleAll(framer_.feed(bytes), version);
}

ChatSession::Reaction ChatSession::quiet(const QString &version)
{
    if (!connected_ || !hasPending())
        return {};
    return handleAll({framer_.takePending()}, version);
}

ChatSession::Reaction ChatSession::handleAll(const QList<QByteArray> &messages, const QString &version)
{
    Reaction reaction;
    for (const QByteArray &message : messages) {
        if (!handle(message, version, reaction)) {
            // Refused: the session is over and nothing more of it is read.
            reaction.closeConnection = true;
            break;
        }
    }
    return reaction;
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
    case Command::UserOut: {
        // The scan runs over the indexes the list had when it began and goes
        // on with the next index after a removal: of two equal nicks in a
        // row only the first goes in one pass.
        if (m.argument.isEmpty())
            break;
        const qsizetype count = users_.size();
        for (qsizetype i = 0; i < count && i < users_.size(); ++i) {
            if (users_.at(i) == m.argument)
                removeUser(i);
        }
        break;
    }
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
    // The last message may have come without its separator; the replies it
    // asks for have nowhere to go.
    if (hasPending())
        quiet(QString());
    if (connected_)
        disconnectionSteps();
    return true;
}

void ChatSession::disconnectionSteps()
{
    connected_ = false;
    framer_.reset();
    appendLog(closedLine());
    users_.clear();
    if (listener_.usersCleared)
        listener_.usersCleared();
}

QByteArray ChatSession::lineToSend(const QString &typed) const { return ChatProtocol::chatLine(nick_, typed); }

void ChatSession::lineSent(const QString &typed) { appendLog(ChatProtocol::echoLine(nick_, typed)); }

void ChatSession::appendLog(const QString &line)
{
    log_ << line;
    if (log_.size() > MaxLogLines)
        log_.removeFirst();
    if (listener_.lineAppended)
        listener_.lineAppended(line);
}

void ChatSession::addUser(const QString &nick)
{
    if (users_.size() >= MaxUsers)
        removeUser(0);
    users_ << nick;
    if (listener_.userAdded)
        listener_.userAdded(nick);
}

void ChatSession::removeUser(qsizetype index)
{
    users_.removeAt(index);
    if (listener_.userRemoved)
        listener_.userRemoved(index);
}
