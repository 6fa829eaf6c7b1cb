// The chat's TCP connection: connects to the chat server, announces the
// nick, hands what arrives to the session and sends what it answers. The
// protocol itself lives in ChatSession; this class only moves bytes.
//
// What a server sends is handled in turns, so that the window answers
// however much comes: a turn reads at most ReadChunkBytes (the socket keeps
// no more, the rest stays with the network) and handles at most
// ChatSession::MaxMessagesPerTurn messages; the next turn comes after the
// window's pending events. A server that leaves more than MaxUnsentBytes of
// the replies unread is disconnected, the log saying why.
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
    // The most bytes one turn reads: some thousand ordinary messages.
    static constexpr qint64 ReadChunkBytes = 64 * 1024;
    // The most bytes left waiting to be sent: the replies and lines of an
    // ordinary conversation are a few dozen bytes each and a server that
    // reads them leaves none waiting, so a megabyte is only reached by a
    // server that has stopped reading while it goes on asking.
    static constexpr qint64 MaxUnsentBytes = 1024 * 1024;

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
    // True while a turn is due: what arrived is not all handled yet.
    bool turnDue() const { return nextTurn_.isActive(); }

    // The program's version caption, for the version reply.
    std::function<QString()> version;

    // Asks for a connection and returns at once; `connected` follows when it
    // is made, nothing when it cannot be. False, with nothing done, while a
    // connection is open, under way or not yet wound up, or without a host.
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
    // lost, the nick was refused, or the server did not read.
    void disconnected();

private:
    void onConnected();
    void onReadyRead();
    void onStateChanged(QAbstractSocket::SocketState state);
    // Reads and handles one turn's worth; arranges the next turn, or the
    // quiet spell, or the disconnection steps once all that came before a
    // close is handled.
    void handleTurn();
    void apply(const ChatSession::Reaction &reaction);
    // Drops the connection when more than MaxUnsentBytes wait to be sent.
    void dropWhenNotRead();
    QString versionCaption() const { return version ? version() : QString(); }

    ChatSession session_;
    QTcpSocket socket_;
    QTimer quiet_;
    QTimer nextTurn_;
    QString nick_;
};
