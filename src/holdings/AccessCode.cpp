#include "holdings/AccessCode.h"

#include "core/Passwords.h"
#include "platform/Settings.h"

bool accessCodeMatches(const QString &typed)
{
    return Passwords::verify(Settings::text(QLatin1String(AccessCodeKey)), typed);
}
