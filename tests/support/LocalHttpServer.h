// A small HTTP server on 127.0.0.1 (an ephemeral port) for download tests. It
// runs on the test's own thread: its sockets are served while the code under
// test waits in its event loop. It records every request path and answers
// each from a table of paths: a body, another status, a redirection, a cut
// transfer in one of several framings, a stalled transfer, or no answer at
// all. Unknown paths get 404.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

class LocalHttpServer : public QObject {
public:
    enum class Kind { Body, Status, Redirect, Cut, Hang, Unframed, Chunked, ChunkedCut, Stall, UnframedStall };
    struct Answer {
        Kind kind = Kind::Body;
        int status = 200;
        QByteArray body;
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    quint16 port() const { return server_.serverPort(); }
    // "http://127.0.0.1:PORT" followed by `path`.
    QString url(const QString &path = {}) const;

    void serve(const QString &path, const QByteArray &body) { answers_[path] = {Kind::Body, 200, body}; }
    void status(const QString &path, int code, const QByteArray &body = "error page")
    {
        answers_[path] = {Kind::Status, code, body};
    }
    // Answers `code` with a Location field holding `location` and no body.
    void redirect(const QString &path, int code, const QByteArray &location)
    {
        answers_[path] = {Kind::Redirect, code, location};
    }
    // Announces the whole body but sends only its first half, then closes.
    void cut(const QString &path, const QByteArray &body) { answers_[path] = {Kind::Cut, 200, body}; }
    // Sends the body with neither a Content-Length nor chunked framing, so
    // that only the close of the connection ends it.
    void unframed(const QString &path, const QByteArray &body) { answers_[path] = {Kind::Unframed, 200, body}; }
    // Sends the body in chunked framing, a few bytes a chunk; with
    // `lastChunk` false the connection closes before the closing chunk.
    void chunked(const QString &path, const QByteArray &body, bool lastChunk = true)
    {
        answers_[path] = {lastChunk ? Kind::Chunked : Kind::ChunkedCut, 200, body};
    }
    // Announces the whole body, sends its first half and keeps the
    // connection open without another byte.
    void stall(const QString &path, const QByteArray &body) { answers_[path] = {Kind::Stall, 200, body}; }
    // Sends the body with no framing and keeps the connection open, as a
    // body without end would.
    void stallUnframed(const QString &path, const QByteArray &body)
    {
        answers_[path] = {Kind::UnframedStall, 200, body};
    }
    // Reads the request and never answers.
    void hang(const QString &path) { answers_[path] = {Kind::Hang, 0, {}}; }
    // Every path not in the table hangs (a server that accepts and stalls).
    void hangEverything() { hangAll_ = true; }

    // The paths requested so far, in order.
    QStringList requests;
    // Called with each request's path once it is recorded and answered, while
    // the client waits for the answer. It may run event loops of its own and
    // close connections: the server's sockets live as long as the server.
    std::function<void(const QString &path)> onRequest;

    // A port on 127.0.0.1 where nothing listens, so connections are refused.
    static quint16 refusingPort();

private:
    void onConnection();
    void onData(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const QString &path);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QHash<QTcpSocket *, QByteArray> pending_;
    bool hangAll_ = false;
};
