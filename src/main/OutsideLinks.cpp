/*
 * Turns stored and configured addresses into URLs. A value that fails any check becomes an invalid
 * `QUrl`, so callers can test `isValid` before opening it.
 */
#include "main/OutsideLinks.h"

#include "platform/Services.h"
#include "platform/Settings.h"

#include <QRegularExpression>

namespace {

QUrl mailUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    // A bare address only: no second recipient, header or body can ride along.
    if (trimmed.isEmpty() || trimmed.count(QLatin1Char('@')) != 1 ||
        trimmed.contains(QRegularExpression(QStringLiteral("[\\s?&,;:<>\"]"))))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(trimmed);
    return url;
}

} // namespace

QString hyperlinkAddress(const QString &stored)
{
    QString result;
    int marks = 0;
    for (const QChar c : stored) {
        if (c == QLatin1Char('#'))
            ++marks;
        else if (marks >= 1)
            result += c;
    }
    return result;
}

QUrl webUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

QUrl companySiteUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    if (!trimmed.contains(QStringLiteral("://")))
        return webUrl(QStringLiteral("http://") + trimmed);
    return webUrl(trimmed);
}

QUrl informationPageUrl(const QString &code)
{
    if (code.isEmpty())
        return QUrl();
    // The code is percent-encoded, so for example "A&B" becomes "A%26B" and cannot add a
    // parameter.
    return webUrl(Settings::text(QStringLiteral("sites/information")) + QStringLiteral("/empresas/empresa.asp?idtel=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(code)));
}

QUrl productSiteUrl() { return webUrl(Settings::text(QStringLiteral("sites/program"))); }
QUrl suggestionsMailUrl() { return mailUrl(Settings::text(QStringLiteral("sites/suggestions"))); }
QUrl closingPricesMailUrl() { return mailUrl(Settings::text(QStringLiteral("sites/closingprices"))); }
