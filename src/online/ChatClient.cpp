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
    socket_.setReadBufferSize(ReadChunkBytes);
    quiet_.setSingleShot(true);
    quiet_.setInterval(QuietMs);
    nextTurn_.setSingleShot(true);
    nextTurn_.setInterval(0);
    connect(&socket_, &QTcpSocket::connected, this, guardedSlot(ErrorPlace::ChatSocketConnected, [this] { onConnected(); }));
    connect(&socket_, &QTcpSocket::readyRead, this, guardedSlot(ErrorPlace::ChatSocketRead, [this] { onReadyRead(); }));
    connect(&socket_, &QTcpSocket::stateChanged, this,
            guardedSlot(ErrorPlace::ChatSocketState, [this](QAbstractSocket::SocketState state) { onStateChanged(state); }));
    connect(&quiet_, &QTimer::timeout, this, guardedSlot(ErrorPlace::ChatSocketQuiet, [this] { quietTimeout(); }));
    connect(&nextTurn_, &QTimer::timeout, this, guardedSlot(ErrorPlace::ChatSocketRead, [this] { handleTurn(); }));
}

ChatClient::~ChatClient()
{
    // The socket's last events must not reach a view that is going away.
    socket_.blockSignals(true);
    socket_.abort();
}

bool ChatClient::connectToServer(const QString &host, quint16 port, const QString &nick)
{
    // A connection that has closed is over only once what it brought is
    // handled.
    if (socket_.state() != QAbstractSocket::UnconnectedState || session_.isConnected() || host.trimmed().isEmpty())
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
    dropWhenNotRead();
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
    // A turn already due reads this arrival in its order.
    if (!nextTurn_.isActive())
        handleTurn();
}

void ChatClient::handleTurn()
{
    if (!session_.hasWaiting() && socket_.bytesAvailable() > 0)
        session_.take(socket_.read(ReadChunkBytes));
    apply(session_.handleWaiting(versionCaption()));
    if (!session_.isConnected())
        return;
    if (session_.hasWaiting() || socket_.bytesAvailable() > 0) {
        quiet_.stop();
        nextTurn_.start();
    } else if (socket_.state() == QAbstractSocket::UnconnectedState) {
        // All that came before the close is handled.
        quiet_.stop();
        if (session_.connectionClosed())
            emit disconnected();
    } else if (session_.hasPending()) {
        quiet_.start();
    } else {
        quiet_.stop();
    }
}

void ChatClient::apply(const ChatSession::Reaction &reaction)
{
    for (const QByteArray &reply : reaction.replies)
        socket_.write(reply);
    if (reaction.closeConnection) {
        // The session has run its disconnection steps already; the socket's
        // own close finds nothing left to do.
        quiet_.stop();
        nextTurn_.stop();
        socket_.disconnectFromHost();
        emit disconnected();
        return;
    }
    dropWhenNotRead();
}

void ChatClient::dropWhenNotRead()
{
    if (socket_.bytesToWrite() <= MaxUnsentBytes || !session_.isConnected())
        return;
    quiet_.stop();
    nextTurn_.stop();
    session_.serverNotReading();
    // Nothing more goes out to a server that reads nothing: what waits is
    // dropped with the connection.
    socket_.abort();
    emit disconnected();
}

void ChatClient::onStateChanged(QAbstractSocket::SocketState state)
{
    if (state != QAbstractSocket::UnconnectedState)
        return;
    quiet_.stop();
    // What arrived before the close is handled first, in turns; the last
    // turn runs the disconnection steps.
    if (session_.isConnected() && !nextTurn_.isActive())
        handleTurn();
}
