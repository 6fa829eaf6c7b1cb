// Where and how the mail check reaches the user's POP3 server: the server's
// host name is the user's own setting (the user data window); the port, TLS,
// the time-out and the most bytes one check reads are the program's settings
// in tolvena.ini.
#pragma once

#include <QtGlobal>

namespace Pop3Settings {
inline constexpr const char *PortKey = "mail/popport";
inline constexpr const char *TlsKey = "mail/poptls";
inline constexpr const char *TimeoutKey = "mail/poptimeout";
inline constexpr const char *MaxCheckBytesKey = "mail/popmaxbytes";
inline constexpr int DefaultPort = 995;
inline constexpr int DefaultTimeoutMs = 30000;
// The longest a whole check may take, however the server spaces its bytes.
inline constexpr int CheckLimitMs = 10 * 60 * 1000;

// The TCP port (1 to 65535; the default for anything else).
int port();
// True when the connection is to be encrypted with TLS from its start;
// without it the check turns to TLS with STLS when the server offers it.
bool useTls();
// Milliseconds the check waits for the server before it gives up (at least 1).
int timeoutMs();
// The most message bytes one check reads (1 byte to 1 GB; Pop3Session's
// MaxCheckBytes for anything else): the messages beyond stay on the server.
qsizetype maxCheckBytes();
} // namespace Pop3Settings
