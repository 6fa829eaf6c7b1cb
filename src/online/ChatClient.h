// The chat's TCP connection: connects to the chat server, announces the
// nick, hands every arrival to the session and sends what it answers. The
// protocol itself lives in ChatSession; this class only moves bytes.
#pragma once

#include "online/ChatSession.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

class ChatClient : public QObject {
    Q_OBJECT
public:
    // How long the server may stay silent in the middle of a message before
    // what came is handled as a whole message.
    static constexpr int QuietMs = 300;

    // The chat server named in the settings: chat/host, and chat/port (6000
    // when missing or not a port number).
    static QString serverHost();
    static quint16 serverPort();

    explicit ChatClient(QObject *parent = nullptr);
    ~ChatClient() override;

    ChatSession &session() { return session_; }
    const ChatSession &session() const { return session_; }
    // The socket (Winsock1).
    QTcpSocket &socket() { return socket_; }
    // The quiet-spell timer; its tick handler is quietTimeout().
    QTimer &quietTimer() { return quiet_; }

    // The program's version caption, for the version reply.
    std::function<QString()> version;

    // Asks for a connection and returns at once; `connected` follows when it
    // is made, nothing when it cannot be. False, with nothing done, while a
    // connection is open or under way, or without a host.
    bool connectToServer(const QString &host, quint16 port, const QString &nick);
    // Sends a chat line and shows it in the log; without a connection the log
    // says "Sin Conexión..." instead. True when the line went out.
    bool sendLine(const QString &typed);
    // The quiet spell's tick: a message the server left unended is handled.
    void quietTimeout();

signals:
    // The connection is made and the nick announced.
    void connected();
    // The disconnection steps ran: the server closed, the connection was
    // lost, or the nick was refused.
    void disconnected();

private:
    void onConnected();
    void onReadyRead();
    void onStateChanged(QAbstractSocket::SocketState state);
    void apply(const ChatSession::Reaction &reaction);
    QString versionCaption() const { return version ? version() : QString(); }

    ChatSession session_;
    QTcpSocket socket_;
    QTimer quiet_;
    QString nick_;
};
