#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <stdexcept>

LocalHttpServer::LocalHttpServer()
{
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the test HTTP server cannot listen on 127.0.0.1");
    connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    server_.close();
    // An abort says "disconnected" at once, whose handler takes the socket
    // out of pending_: walk a copy.
    for (QTcpSocket *socket : pending_.keys())
        socket->abort();
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

quint16 LocalHttpServer::refusingPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::onConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        // The socket itself stays until the server ends: onRequest runs
        // inside its readyRead and may run an event loop of its own (a
        // nested transfer, a window), in which the client may close this
        // very connection; deleting it then would pull it from under the
        // readyRead still on the stack.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { pending_.remove(socket); });
    }
}

void LocalHttpServer::onData(QTcpSocket *socket)
{
    QByteArray &buffer = pending_[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // "GET /path HTTP/1.1"
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    requests << path;
    respond(socket, path);
    if (onRequest)
        onRequest(path);
}

void LocalHttpServer::respond(QTcpSocket *socket, const QString &path)
{
    Answer answer;
    if (answers_.contains(path))
        answer = answers_.value(path);
    else if (hangAll_)
        answer.kind = Kind::Hang;
    else
        answer = {Kind::Status, 404, "not found"};
    if (answer.kind == Kind::Hang)
        return;

    const QByteArray reason = answer.status / 100 == 2 ? "OK" : "Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason + "\r\n";
    head += "Content-Type: text/plain\r\n";
    if (answer.kind == Kind::Redirect) {
        head += "Location: " + answer.body + "\r\n";
        answer.body.clear();
    }
    switch (answer.kind) {
    case Kind::Unframed:
    case Kind::UnframedStall:
        break;
    case Kind::Chunked:
    case Kind::ChunkedCut:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    default:
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    switch (answer.kind) {
    case Kind::Cut:
        socket->write(answer.body.left(answer.body.size() / 2));
        break;
    case Kind::Stall:
        socket->write(answer.body.left(answer.body.size() / 2));
        socket->flush();
        return;
    case Kind::UnframedStall:
        socket->write(answer.body);
        socket->flush();
        return;
    case Kind::Chunked:
    case Kind::ChunkedCut:
        for (qsizetype at = 0; at < answer.body.size(); at += 16) {
            const QByteArray chunk = answer.body.mid(at, 16);
            socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
        }
        if (answer.kind == Kind::Chunked)
            socket->write("0\r\n\r\n");
        break;
    default:
        socket->write(answer.body);
    }
    socket->disconnectFromHost();
}
