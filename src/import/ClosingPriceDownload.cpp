/*
 * Turns the three service base addresses in the settings into per-day addresses and fetches a
 * day's closing prices into a local file, asking the services in order. The result of a fetch is a
 * DayFetch: the service that delivered, or 0, plus each failure in the order asked. failureDetails
 * and failureReasons share reasonsOf, which drops the not-found and aborted failures and groups
 * the rest by their failureReason text. servicesText then writes each group's service numbers in
 * Spanish.
 */
#include "import/ClosingPriceDownload.h"

#include "platform/HttpDownload.h"
#include "platform/Settings.h"
#include "text/RegionalNumbers.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace ClosingPriceDownload {

QString serviceKey(int service) { return QStringLiteral("download/service%1").arg(service); }

QString serviceBase(int service) { return Settings::text(serviceKey(service)).trimmed(); }

bool anyServiceConfigured()
{
    for (int service = 1; service <= ServiceCount; ++service)
        if (!serviceBase(service).isEmpty())
            return true;
    return false;
}

QString dayAddress(int service, const QString &base, const QDate &day)
{
    // Service 2 gets a four-digit year (eight digits in all); services 1 and 3 get a two-digit
    // year (six digits).
    const QString stamp = day.toString(service == 2 ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyMMdd"));
    return base + stamp + QStringLiteral(".txt");
}

QString dayFilePath(const QString &programFolder, const QDate &day)
{
    return QDir(programFolder).filePath(QStringLiteral("txt/") + day.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".txt"));
}

QList<QDate> automaticDays(const QDate &newest, const QDate &today)
{
    // The range ends yesterday, so when newest is today or later, first exceeds last and rangeDays
    // returns nothing.
    return rangeDays(newest, today.addDays(-1));
}

QList<QDate> rangeDays(const QDate &first, const QDate &last)
{
    QList<QDate> days;
    // Either date invalid gives an empty list rather than an endless or meaningless loop.
    if (!first.isValid() || !last.isValid())
        return days;
    for (QDate d = first; d <= last; d = d.addDays(1))
        days << d;
    return days;
}

DayFetch fetchDay(const QDate &day, const QString &path, const BeforeAttempt &beforeAttempt)
{
    DayFetch fetch;
    // Cleared before any service is asked, so even a fetch that stops at once or finds no
    // configured service leaves no stale file.
    QFile::remove(path);
    for (int service = 1; service <= ServiceCount; ++service) {
        const QString base = serviceBase(service);
        if (base.isEmpty())
            continue;
        // Only configured services reach the callback; stopping keeps the failures met so far and
        // leaves service at 0.
        if (beforeAttempt && !beforeAttempt(service))
            break;
        const DownloadResult result = DownloadUrlToFile(dayAddress(service, base, day), path);
        // The first delivering service ends the loop; later services are never asked.
        if (result.delivered()) {
            fetch.service = service;
            break;
        }
        // Not-found and aborted results are recorded here too; reasonsOf drops them only when the
        // failures are described.
        fetch.failures.append({service, result});
    }
    return fetch;
}

namespace {

// "servicio 1", "servicios 1 y 3", "servicios 1, 2 y 3".
QString servicesText(const QList<int> &services)
{
    QStringList numbers;
    for (int service : services)
        numbers << QString::number(service);
    // Every group from reasonsOf holds at least one service. With two, the join of the remaining
    // one gives "servicios 1 y 3".
    if (numbers.size() == 1)
        return QStringLiteral("servicio ") + numbers.front();
    const QString last = numbers.takeLast();
    return QStringLiteral("servicios ") + numbers.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last;
}

struct ReasonOfServices {
    QString reason;
    QList<int> services;
};

// The failures worth telling, grouped by reason in the order met.
QList<ReasonOfServices> reasonsOf(const DayFetch &fetch)
{
    QList<ReasonOfServices> groups;
    for (const ServiceFailure &f : fetch.failures) {
        // These are left out so the text only tells failures other than a missing file or a user
        // cancel.
        if (f.result.failure == DownloadFailure::NotFound || f.result.failure == DownloadFailure::Aborted)
            continue;
        const QString reason = failureReason(f.result);
        // Grouping compares the reason text, so HTTP failures with different status codes, such as
        // 404 and 500, form separate groups. The linear search keeps groups in the order first
        // met.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const ReasonOfServices &g) { return g.reason == reason; });
        if (group == groups.end())
            groups.append({reason, {f.service}});
        else
            group->services.append(f.service);
    }
    return groups;
}

} // namespace

QString failureReason(const DownloadResult &result)
{
    switch (result.failure) {
    case DownloadFailure::None:
        return QString();
    case DownloadFailure::NotFound:
        return QStringLiteral("archivo no disponible");
    case DownloadFailure::HttpStatus:
        return QStringLiteral("respuesta %1 del servidor").arg(result.status);
    case DownloadFailure::Certificate:
        return QStringLiteral("certificado no válido");
    case DownloadFailure::SecureChannel:
        return QStringLiteral("conexión segura fallida");
    case DownloadFailure::HostUnknown:
        return QStringLiteral("servidor desconocido");
    case DownloadFailure::Refused:
        return QStringLiteral("conexión rechazada");
    case DownloadFailure::TimedOut:
        return QStringLiteral("sin respuesta");
    case DownloadFailure::TooLarge:
        // The limit comes from the download layer and is written by sizeText.
        return QStringLiteral("más de ") + sizeText(downloadMaxBytes());
    case DownloadFailure::RedirectRefused:
        return QStringLiteral("redirección rechazada");
    case DownloadFailure::Cut:
        return QStringLiteral("transferencia cortada");
    case DownloadFailure::Aborted:
        return QStringLiteral("descarga cancelada");
    case DownloadFailure::Busy:
        return QStringLiteral("otra descarga en curso");
    case DownloadFailure::BadAddress:
        return QStringLiteral("dirección no válida");
    case DownloadFailure::LocalFile:
        return QStringLiteral("no se puede guardar el archivo");
    // Other leaves the switch and gets the generic text.
    case DownloadFailure::Other:
        break;
    }
    return QStringLiteral("fallo de la descarga");
}

QString failureDetails(const DayFetch &fetch)
{
    QStringList parts;
    for (const ReasonOfServices &g : reasonsOf(fetch))
        parts << g.reason + QStringLiteral(" (") + servicesText(g.services) + QLatin1Char(')');
    // No groups gives an empty string.
    return parts.join(QStringLiteral("; "));
}

QStringList failureReasons(const DayFetch &fetch)
{
    QStringList reasons;
    for (const ReasonOfServices &g : reasonsOf(fetch))
        reasons << g.reason;
    return reasons;
}

QString dayText(const QDate &day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace ClosingPriceDownload
