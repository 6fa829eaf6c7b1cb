// A chat server on 127.0.0.1 (an ephemeral port) for the chat tests. It runs
// on the test's own thread and speaks only what the test tells it: it keeps
// every byte the client sent, sends bytes exactly as given, and closes the
// connection on demand.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

class LocalChatServer : public QObject {
public:
    LocalChatServer();
    ~LocalChatServer() override;

    quint16 port() const { return server_.serverPort(); }

    // The bytes the clients sent, in order of arrival; tests clear it between steps.
    QByteArray received;
    // Every byte the clients ever sent; never cleared.
    QByteArray transcript;
    // Connections accepted so far.
    int connections = 0;
    // True while a client is connected.
    bool hasClient() const;

    // Sends bytes to the connected client and pushes them onto the wire.
    void send(const QByteArray &bytes);
    // Closes the client's connection from this side.
    void closeClient();
    // From now on reads nothing more of what the client sends, and keeps
    // the connection's buffers small, so that what the client sends soon
    // stays waiting on its side.
    void stopReading();
    // The bytes sent that the client has not taken off the wire yet, as far
    // as this side still holds them.
    qint64 unsentBytes() const;

    // Runs the event loop until `done` holds. False when it still does not
    // hold after a generous while: the test has failed, no time is measured.
    static bool waitFor(const std::function<bool()> &done);

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    bool reading_ = true;
};
