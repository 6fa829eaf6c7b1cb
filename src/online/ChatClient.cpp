#include "online/ChatClient.h"

#include "core/SlotGuard.h"
#include "online/ChatProtocol.h"
#include "platform/Settings.h"

QString ChatClient::serverHost() { return Settings::text(QStringLiteral("chat/host")).trimmed(); }

quint16 ChatClient::serverPort()
{
    bool ok = false;
    const uint port = Settings::text(QStringLiteral("chat/port")).trimmed().toUInt(&ok);
    return ok && port >= 1 && port <= 65535 ? quint16(port) : ChatProtocol::DefaultPort;
}

ChatClient::ChatClient(QObject *parent) : QObject(parent)
{
    socket_.setObjectName(QStringLiteral("Winsock1"));
    quiet_.setSingleShot(true);
    quiet_.setInterval(QuietMs);
    connect(&socket_, &QTcpSocket::connected, this, guardedSlot(ErrorPlace::ChatSocketConnected, [this] { onConnected(); }));
    connect(&socket_, &QTcpSocket::readyRead, this, guardedSlot(ErrorPlace::ChatSocketRead, [this] { onReadyRead(); }));
    connect(&socket_, &QTcpSocket::stateChanged, this,
            guardedSlot(ErrorPlace::ChatSocketState, [this](QAbstractSocket::SocketState state) { onStateChanged(state); }));
    connect(&quiet_, &QTimer::timeout, this, guardedSlot(ErrorPlace::ChatSocketQuiet, [this] { quietTimeout(); }));
}

ChatClient::~ChatClient()
{
    // The socket's last events must not reach a view that is going away.
    socket_.blockSignals(true);
    socket_.abort();
}

bool ChatClient::connectToServer(const QString &host, quint16 port, const QString &nick)
{
    if (socket_.state() != QAbstractSocket::UnconnectedState || host.trimmed().isEmpty())
        return false;
    nick_ = nick;
    socket_.connectToHost(host.trimmed(), port);
    return true;
}

bool ChatClient::sendLine(const QString &typed)
{
    if (socket_.state() != QAbstractSocket::ConnectedState || !session_.isConnected() ||
        socket_.write(session_.lineToSend(typed)) < 0) {
        session_.sendRefused();
        return false;
    }
    session_.lineSent(typed);
    return true;
}

void ChatClient::quietTimeout() { apply(session_.quiet(versionCaption())); }

void ChatClient::onConnected()
{
    socket_.write(session_.connectionMade(nick_));
    emit connected();
}

void ChatClient::onReadyRead()
{
    apply(session_.received(socket_.readAll(), versionCaption()));
    if (session_.hasPending())
        quiet_.start();
    else
        quiet_.stop();
}

void ChatClient::apply(const ChatSession::Reaction &reaction)
{
    for (const QByteArray &reply : reaction.replies)
        socket_.write(reply);
    if (reaction.closeConnection) {
        // The session has run its disconnection steps already; the socket's
        // own close finds nothing left to do.
        quiet_.stop();
        socket_.disconnectFromHost();
        emit disconnected();
    }
}

void ChatClient::onStateChanged(QAbstractSocket::SocketState state)
{
    if (state != QAbstractSocket::UnconnectedState)
        return;
    quiet_.stop();
    if (session_.connectionClosed())
        emit disconnected();
}
