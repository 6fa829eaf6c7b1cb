#include "platform/HttpDownload.h"

#include "platform/Services.h"
#include "platform/Settings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

bool waiting = false;
// The reply of the transfer under way, while one waits.
QNetworkReply *current = nullptr;

int timeoutMs()
{
    bool ok = false;
    const int ms = Settings::value(QString::fromLatin1(DownloadSettings::TimeoutMs)).toInt(&ok);
    return ok && ms > 0 ? ms : DownloadSettings::DefaultTimeoutMs;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

bool completeAnswer(QNetworkReply &reply, qint64 received, char lastByte)
{
    if (reply.error() != QNetworkReply::NoError)
        return false;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return false;
    // A server that closes early without an error still told us how much to expect.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        return length.toLongLong() == received;
    // A chunked body cut before its closing chunk ends in an error above.
    if (reply.rawHeader("Transfer-Encoding").toLower().contains("chunked"))
        return true;
    // Nothing tells where the body should end: a cut one must at least not
    // stop inside a line.
    return received == 0 || isLineEnd(lastByte);
}

} // namespace

bool DownloadUrlToFile(const QString &url, const QString &path)
{
    // The wait below runs timers and network events; one of them must not
    // start a second transfer on top of this one.
    if (waiting)
        return false;

    const QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address))
        return false;

    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return false;

    waiting = true;
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);

    qint64 received = 0;
    char lastByte = 0;
    bool writeFailed = false;
    auto take = [&] {
        if (!reply->isOpen())
            return; // aborted
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        received += chunk.size();
        lastByte = chunk.back();
        if (target.write(chunk) != chunk.size())
            writeFailed = true;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs());
    current = reply;
    // User input goes through: the window that waits here must be able to
    // repaint and to take a click on its cancel button.
    if (!reply->isFinished())
        loop.exec();
    current = nullptr;
    timer.stop();

    // Whatever arrived after the last readyRead.
    take();

    bool delivered = !writeFailed && completeAnswer(*reply, received, lastByte);
    if (delivered)
        delivered = target.commit();
    else
        target.cancelWriting();
    waiting = false;
    return delivered;
}

void AbortDownload()
{
    if (current)
        current->abort();
}

bool DownloadUnderWay() { return current && !current->isFinished(); }
