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

int timeoutMs()
{
    bool ok = false;
    const int ms = Settings::value(QString::fromLatin1(DownloadSettings::TimeoutMs)).toInt(&ok);
    return ok && ms > 0 ? ms : DownloadSettings::DefaultTimeoutMs;
}

bool completeAnswer(QNetworkReply &reply, qint64 received)
{
    if (reply.error() != QNetworkReply::NoError)
        return false;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return false;
    // A server that closes early without an error still told us how much to expect.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return !length.isValid() || length.toLongLong() == received;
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
    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (target.write(chunk) != chunk.size())
            writeFailed = true;
    });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs());
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // Whatever arrived after the last readyRead.
    if (reply->bytesAvailable() > 0) {
        const QByteArray rest = reply->readAll();
        received += rest.size();
        if (target.write(rest) != rest.size())
            writeFailed = true;
    }

    bool delivered = !writeFailed && completeAnswer(*reply, received);
    if (delivered)
        delivered = target.commit();
    else
        target.cancelWriting();
    waiting = false;
    return delivered;
}
