// The access code that guards the bank statement import of the holdings
// window. It is a setting kept only as an Argon2id hash ("import/accesscode");
// what the user types is compared with it exactly (letter case counts) and
// is never stored or logged.
#pragma once

#include <QString>

inline constexpr const char *AccessCodeKey = "import/accesscode";

// True when the typed text is the access code; the busy cursor shows while
// it is checked.
bool accessCodeMatches(const QString &typed);

// The line of tolvena.ini's [import] group that makes `code` the access code:
// accesscode="<Argon2id hash>" (quoted, since the hash holds commas).
QString accessCodeLine(const QString &code);
