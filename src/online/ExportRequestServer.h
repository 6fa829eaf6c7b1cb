// The local socket through which another program of the same user hands
// texts to the main window's quote history hook, one per connection: the
// client sends the text and a line feed; the server hands it over, and once
// the hook is idle again answers one line, "TIKER" when the hand-over did
// what was asked or "TIKER ERROR" when it did not, and closes. Connections
// are served one after another in the order they arrive.
#pragma once

#include <QLocalServer>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QLocalSocket;

class ExportRequestServer : public QObject {
    Q_OBJECT
public:
    // Hands one text over and returns when the hook is idle again: true when
    // it did what the text asked.
    using Handler = std::function<bool(const QString &text)>;

    // The longest request line taken, in bytes, line feed included.
    static constexpr int MaxRequestBytes = 256;
    // Connections waiting beyond this many are closed without an answer.
    static constexpr int MaxWaiting = 16;

    // The request in the bytes received so far on a connection: incomplete
    // until a line feed arrives; refused when the line is too long or not
    // UTF-8; else the text before the line feed (and a carriage return right
    // before it). Anything after the first line feed is not looked at.
    struct Request {
        enum class State { Incomplete, Text, Refused } state = State::Incomplete;
        QString text;
    };
    static Request readRequest(const QByteArray &received);

    explicit ExportRequestServer(Handler handler, QObject *parent = nullptr);
    ~ExportRequestServer() override;

    // Listens on the socket file at `path`, readable and writable by this
    // user only. A socket left behind by an ended run is replaced; false when
    // another program already serves there, when something that is not a
    // socket has that name, or when the socket cannot be made.
    bool listen(const QString &path);
    bool isListening() const { return server_.isListening(); }
    QString path() const { return server_.fullServerName(); }
    void close();

private:
    void onConnection();
    void onData(QLocalSocket *socket);
    void serveWaiting();
    void dispose(QLocalSocket *socket);

    Handler handler_;
    // Connections whose request is complete, waiting for their turn.
    std::deque<std::pair<QPointer<QLocalSocket>, QString>> waiting_;
    bool serving_ = false;
    // Connections closed while hand-overs run, deleted once they are over.
    std::vector<QPointer<QLocalSocket>> closed_;
    // Last, so that it goes first: the connections it closes as it goes
    // still find the members above.
    QLocalServer server_;
};
