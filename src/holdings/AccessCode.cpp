#include "holdings/AccessCode.h"

#include "core/Passwords.h"
#include "platform/Services.h"
#include "platform/Settings.h"

bool accessCodeMatches(const QString &typed)
{
    // The hash takes a good part of a second to check.
    const BusyCursor busy;
    return Passwords::verify(Settings::text(QLatin1String(AccessCodeKey)), typed);
}

QString accessCodeLine(const QString &code)
{
    const QString name = QString::fromLatin1(AccessCodeKey).section(QLatin1Char('/'), 1);
    return name + QStringLiteral("=\"") + Passwords::hash(code) + QLatin1Char('"');
}
