#include "import/StatementMarker.h"

#include "platform/PrivateFile.h"
#include "platform/TextFile.h"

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
    // Only an existing listing is marked, never through a link; a marker cut
    // short, which would name a wrong company at the next import, is taken
    // back.
    return appendToFile(path, markerLineBytes(company));
}
