// Fetches a web address into a local file, blocking the caller until the
// transfer ends, fails or runs out of time. The news headlines and the daily
// closing-price download use it.
#pragma once

#include <QString>

namespace DownloadSettings {
// Milliseconds one transfer may take before it is abandoned.
inline constexpr const char *TimeoutMs = "download/timeout";
inline constexpr int DefaultTimeoutMs = 30000;
} // namespace DownloadSettings

// True only when the address (http or https) answered with a complete 2xx
// response, now stored at `path`. The body goes to a temporary file beside
// the target and replaces it only then, so an error page, a cut transfer or a
// time-out never leaves a file that looks delivered; a file already at the
// path is left as it was and does not count. User input to the windows is
// held back while the transfer runs; a call made while another one waits
// returns false at once. Nothing is shown to the user.
bool DownloadUrlToFile(const QString &url, const QString &path);
