/*
 * Reads the POP3 check's settings as text through Settings; each number is used only when its
 * trimmed text parses as an int within its range, otherwise the default applies.
 */
#include "import/Pop3Settings.h"

#include "import/Pop3Session.h"
#include "platform/Settings.h"

#include <QString>

namespace Pop3Settings {

namespace {
// An unset, non-numeric or out-of-range text gives `fallback`: a port of "70000" fails the 65535
// bound and yields 995.
int number(const char *key, int fallback, int low, int high)
{
    bool ok = false;
    const int value = Settings::text(QLatin1String(key)).trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}
} // namespace

int port() { return number(PortKey, DefaultPort, 1, 65535); }

bool useTls()
{
    const QString value = Settings::text(QLatin1String(TlsKey)).trimmed().toLower();
    // Only these three spellings turn TLS on after trimming and lower-casing; an empty or any
    // other text leaves it off.
    return value == QLatin1String("true") || value == QLatin1String("1") || value == QLatin1String("yes");
}

int timeoutMs() { return number(TimeoutKey, DefaultTimeoutMs, 1, 24 * 3600 * 1000); }

qsizetype maxCheckBytes() { return number(MaxCheckBytesKey, int(Pop3Session::MaxCheckBytes), 1, 1 << 30); }

} // namespace Pop3Settings
