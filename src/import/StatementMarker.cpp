#include "import/StatementMarker.h"

#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

QString markerCompany(const QString &word)
{
    QString company = word;
    company.replace(QLatin1Char('_'), QLatin1Char(' '));
    return company;
}

QByteArray markerLineBytes(const QString &company)
{
    QString name = company;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return encodeWindows1252(QStringLiteral("\r\n") + kMarkerWord + QLatin1Char(' ') + name +
                             QStringLiteral("\r\n"));
}

bool appendMarkerLine(const QString &path, const QString &company)
{
    // Only an existing listing is marked; a vanished one is not created anew.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const qint64 before = file.size();
    const QByteArray bytes = markerLineBytes(company);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // A marker cut short would name a wrong company at the next import.
        file.resize(before);
        return false;
    }
    return true;
}
