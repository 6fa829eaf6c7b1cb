#include "import/ClosingPriceDownload.h"

#include "platform/HttpDownload.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>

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
    const QString stamp = day.toString(service == 2 ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyMMdd"));
    return base + stamp + QStringLiteral(".txt");
}

QString dayFilePath(const QString &programFolder, const QDate &day)
{
    return QDir(programFolder).filePath(QStringLiteral("txt/") + day.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".txt"));
}

QList<QDate> automaticDays(const QDate &newest, const QDate &today)
{
    return rangeDays(newest, today.addDays(-1));
}

QList<QDate> rangeDays(const QDate &first, const QDate &last)
{
    QList<QDate> days;
    if (!first.isValid() || !last.isValid())
        return days;
    for (QDate d = first; d <= last; d = d.addDays(1))
        days << d;
    return days;
}

int fetchDay(const QDate &day, const QString &path, const BeforeAttempt &beforeAttempt)
{
    QFile::remove(path);
    for (int service = 1; service <= ServiceCount; ++service) {
        const QString base = serviceBase(service);
        if (base.isEmpty())
            continue;
        if (beforeAttempt && !beforeAttempt(service))
            return 0;
        if (DownloadUrlToFile(dayAddress(service, base, day), path).delivered())
            return service;
    }
    return 0;
}

QString dayText(const QDate &day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace ClosingPriceDownload
