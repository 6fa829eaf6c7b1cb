#include "platform/HttpDownload.h"

#include "platform/HttpResponseReader.h"
#include "platform/PrivateFile.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

// Each request goes over a connection of its own, asking the server to close
// it after the answer, and HttpResponseReader reads the answer: it is the one
// that knows whether the body arrived whole, whatever its framing.

namespace {

// Redirections one download follows at most.
constexpr int MaxRedirects = 10;

// The wait of the download under way.
struct Wait {
    QEventLoop loop;
    bool stopped = false; // aborted or out of time

    void stop()
    {
        stopped = true;
        loop.quit();
    }
};

bool waiting = false;
Wait *current = nullptr;

int timeoutMs()
{
    bool ok = false;
    const int ms = Settings::value(QString::fromLatin1(DownloadSettings::TimeoutMs)).toInt(&ok);
    return ok && ms > 0 ? ms : DownloadSettings::DefaultTimeoutMs;
}

bool isSecure(const QUrl &address) { return address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

quint16 portOf(const QUrl &address) { return quint16(address.port(isSecure(address) ? 443 : 80)); }

// The request for `address`: its path and query (percent-encoded, so no
// blank or line end), its host, and no body.
QByteArray requestFor(const QUrl &address)
{
    QByteArray target = address.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (address.hasQuery())
        target += '?' + address.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (address.port() >= 0 && address.port() != (isSecure(address) ? 443 : 80))
        host += ':' + QByteArray::number(address.port());
    return "GET " + target + " HTTP/1.1\r\nHost: " + host +
           "\r\nUser-Agent: Mozilla/5.0\r\nAccept: */*\r\nConnection: close\r\n\r\n";
}

bool isRedirection(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

enum class Hop { Delivered, Redirected, Failed };

// Asks for `address` and reads the answer within `wait`. The body of a
// complete 2xx answer goes to `target`; a redirection leaves the address it
// names in `next`.
Hop fetch(const QUrl &address, FileReplacement &target, Wait &wait, QUrl &next)
{
    HttpResponseReader reader;
    bool ended = false;
    bool writeFailed = false;
    const bool secure = isSecure(address);
    std::unique_ptr<QTcpSocket> socket = secure ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();

    const auto end = [&] {
        ended = true;
        wait.loop.quit();
    };
    const auto read = [&] {
        if (ended)
            return;
        reader.feed(socket->readAll());
        // The body of an answer other than 2xx is of no use.
        if (reader.headRead() && reader.status() / 100 != 2)
            return end();
        const QByteArray body = reader.takeBody();
        if (!body.isEmpty() && !target.write(body)) {
            writeFailed = true;
            return end();
        }
        if (reader.state() == HttpResponseReader::State::Complete || reader.state() == HttpResponseReader::State::Failed)
            end();
    };
    const auto closed = [&] {
        read();
        if (ended)
            return;
        reader.closed();
        end();
    };
    const auto send = [&] { socket->write(requestFor(address)); };

    if (secure)
        QObject::connect(static_cast<QSslSocket *>(socket.get()), &QSslSocket::encrypted, send);
    else
        QObject::connect(socket.get(), &QTcpSocket::connected, send);
    QObject::connect(socket.get(), &QIODevice::readyRead, read);
    QObject::connect(socket.get(), &QAbstractSocket::disconnected, closed);
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, [&](QAbstractSocket::SocketError error) {
        // A close is where a body without framing ends; any other error
        // leaves the answer as incomplete as it is.
        if (error == QAbstractSocket::RemoteHostClosedError)
            closed();
        else
            end();
    });

    if (secure)
        static_cast<QSslSocket *>(socket.get())->connectToHostEncrypted(address.host(), portOf(address));
    else
        socket->connectToHost(address.host(), portOf(address));
    // A connection may fail at once, before the loop could be quit.
    if (!ended && !wait.stopped)
        wait.loop.exec();
    QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
    socket->abort();

    if (wait.stopped || writeFailed || !reader.headRead())
        return Hop::Failed;
    const int status = reader.status();
    if (status / 100 == 2)
        return reader.state() == HttpResponseReader::State::Complete ? Hop::Delivered : Hop::Failed;
    if (isRedirection(status) && reader.hasHeader("location")) {
        next = address.resolved(QUrl::fromEncoded(reader.header("location")));
        return Hop::Redirected;
    }
    return Hop::Failed;
}

} // namespace

bool DownloadUrlToFile(const QString &url, const QString &path)
{
    // The wait below runs timers and network events; one of them must not
    // start a second transfer on top of this one.
    if (waiting)
        return false;

    QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address))
        return false;

    FileReplacement target(path);
    if (!target.open())
        return false;

    waiting = true;
    Wait wait;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &wait.loop, [&wait] { wait.stop(); });
    timer.start(timeoutMs());
    current = &wait;

    // User input goes through the waits: the window that waits here must be
    // able to repaint and to take a click on its cancel button.
    Hop hop = Hop::Failed;
    for (int redirects = 0;; ++redirects) {
        QUrl next;
        hop = fetch(address, target, wait, next);
        if (hop != Hop::Redirected)
            break;
        // Never from https down to http.
        if (redirects == MaxRedirects || !isWebAddress(next) || (isSecure(address) && !isSecure(next))) {
            hop = Hop::Failed;
            break;
        }
        address = next;
    }
    current = nullptr;
    timer.stop();

    bool delivered = false;
    if (hop == Hop::Delivered)
        delivered = target.commit();
    else
        target.cancel();
    waiting = false;
    return delivered;
}

void AbortDownload()
{
    if (current)
        current->stop();
}

bool DownloadUnderWay() { return current && !current->stopped; }
