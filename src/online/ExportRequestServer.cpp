#include "online/ExportRequestServer.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QStringDecoder>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The peer runs as this process's user (checked where the system says who
// the peer is; elsewhere the socket file's own access rights decide).
bool peerIsThisUser(QLocalSocket *socket)
{
#ifdef Q_OS_LINUX
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return false;
    return cred.uid == geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

bool isSocketFile(const QString &path)
{
#ifdef Q_OS_LINUX
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool isOpen(const QLocalSocket *socket) { return socket && socket->state() == QLocalSocket::ConnectedState; }

void answer(QLocalSocket *socket, const QByteArray &line)
{
    socket->write(line);
    socket->disconnectFromServer();
}

} // namespace

ExportRequestServer::ExportRequestServer(Handler handler, QObject *parent)
    : QObject(parent), handler_(std::move(handler)), server_(this)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &ExportRequestServer::onConnection);
}

ExportRequestServer::~ExportRequestServer() { close(); }

bool ExportRequestServer::listen(const QString &path)
{
    close();
    const QFileInfo file(path);
    if (file.exists() || file.isSymLink()) {
        if (!isSocketFile(path))
            return false;
        QLocalSocket probe;
        probe.connectToServer(path);
        // A local connection is taken or refused at once.
        if (probe.waitForConnected(0) || probe.state() == QLocalSocket::ConnectedState)
            return false;
        QLocalServer::removeServer(path);
    }
    return server_.listen(path);
}

void ExportRequestServer::close()
{
    if (server_.isListening())
        server_.close();
    for (auto &w : waiting_)
        if (w.first)
            w.first->abort();
    waiting_.clear();
}

void ExportRequestServer::onConnection()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { dispose(socket); });
        if (!peerIsThisUser(socket) || waiting_.size() >= MaxWaiting) {
            socket->abort();
            continue;
        }
        // Nothing beyond one request is ever read: what a program sends past
        // it waits on its side instead of piling up here while a hand-over
        // runs.
        socket->setReadBufferSize(MaxRequestBytes);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onData(socket); });
        onData(socket);
    }
}

ExportRequestServer::Request ExportRequestServer::readRequest(const QByteArray &received)
{
    using State = Request::State;
    const qsizetype end = received.indexOf('\n');
    if (end < 0 ? received.size() >= MaxRequestBytes : end >= MaxRequestBytes)
        return {State::Refused, {}};
    if (end < 0)
        return {State::Incomplete, {}};
    QByteArray line = received.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(line);
    if (utf8.hasError())
        return {State::Refused, {}};
    return {State::Text, text};
}

void ExportRequestServer::onData(QLocalSocket *socket)
{
    if (socket->property("requestTaken").toBool())
        return; // one request per connection; anything after it is ignored
    const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    const Request request = readRequest(received);
    switch (request.state) {
    case Request::State::Incomplete: socket->setProperty("received", received); return;
    case Request::State::Refused:
        socket->setProperty("requestTaken", true);
        answer(socket, "TIKER ERROR\n");
        return;
    case Request::State::Text:
        socket->setProperty("requestTaken", true);
        waiting_.emplace_back(socket, request.text);
        serveWaiting();
        return;
    }
}

void ExportRequestServer::serveWaiting()
{
    // A hand-over runs window code; a connection that arrives meanwhile waits
    // for its turn instead of starting a second one on top of it.
    if (serving_)
        return;
    serving_ = true;
    while (!waiting_.empty()) {
        auto [socket, text] = waiting_.front();
        waiting_.pop_front();
        if (!isOpen(socket))
            continue; // closed while it waited: nobody hears the answer
        const bool ok = handler_ && handler_(text);
        if (isOpen(socket))
            answer(socket, ok ? "TIKER\n" : "TIKER ERROR\n");
    }
    serving_ = false;
    for (const QPointer<QLocalSocket> &socket : closed_)
        if (socket)
            socket->deleteLater();
    closed_.clear();
}

void ExportRequestServer::dispose(QLocalSocket *socket)
{
    // A hand-over may wait in a loop of its own (a box shown over the
    // window), inside the readyRead of the connection it serves; one closed
    // meanwhile goes only once the hand-overs are over, never from under
    // that readyRead.
    if (serving_)
        closed_.emplace_back(socket);
    else
        socket->deleteLater();
}
