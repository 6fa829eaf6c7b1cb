// Fetches a web address into a local file, returning when the transfer ends,
// fails, runs out of time or is aborted, and saying why nothing was
// delivered. The news headlines and the daily closing-price download use it.
#pragma once

#include <QString>

namespace DownloadSettings {
// Milliseconds one transfer may take before it is abandoned.
inline constexpr const char *TimeoutMs = "download/timeout";
inline constexpr int DefaultTimeoutMs = 30000;
// Bytes a body may have; a longer one is not delivered.
inline constexpr const char *MaxBytes = "download/maxbytes";
inline constexpr qint64 DefaultMaxBytes = 16 * 1024 * 1024;
} // namespace DownloadSettings

// The bytes a body may have: `download/maxbytes`, or its default when the
// setting holds no positive number.
qint64 downloadMaxBytes();

// Why a transfer delivered nothing, read from libcurl's result and the
// status of the last answer.
enum class DownloadFailure {
    None,            // delivered
    NotFound,        // the server has no such file (404, 410)
    HttpStatus,      // any other answer than 2xx, 3xx, 404 and 410: see `status`
    Certificate,     // https: the server's certificate is not trusted (unknown issuer, signed by
                     // itself, out of date, made for another host)
    SecureChannel,   // https: no secure connection (a failed handshake, a server that speaks no TLS)
    HostUnknown,     // the server's or the proxy's name does not resolve
    Refused,         // nobody took the connection
    TimedOut,        // `download/timeout` ran out
    TooLarge,        // the body is longer than downloadMaxBytes()
    RedirectRefused, // a redirection not followed: to another scheme, from https down to http, too
                     // many, or one without an address
    Cut,             // the connection ended before the answer did
    Aborted,         // AbortDownload, or given way to another transfer
    Busy,            // refused: another transfer waits
    BadAddress,      // not an http or https address
    LocalFile,       // the file cannot be written
    Other,
};

struct DownloadResult {
    DownloadFailure failure = DownloadFailure::Other;
    // The HTTP status of the last answer; 0 when none came.
    long status = 0;

    bool delivered() const { return failure == DownloadFailure::None; }
};

// How a transfer stands to another one asked for while it waits. The waits
// nest: a transfer asked for during another's wait runs inside it, and the
// outer call cannot return before the inner one has, so the two can never
// overlap; one of them has to go.
enum class DownloadPriority {
    // Refuses every transfer asked for while it waits (the call asking
    // returns Busy at once).
    Normal,
    // For a lesser task such as the news: a Normal transfer asked for while
    // it waits takes its place, and it is abandoned at once (its call
    // returns Aborted once the other has ended). A Yielding transfer asked
    // for while anything waits is refused.
    Yielding,
};

// Delivered only when the address (http or https) answered with a complete
// 2xx response, now stored at `path`; otherwise the result says why not. The
// body goes to a temporary file beside the target and replaces it only then
// (see FileReplacement), so an error page, a cut transfer, a time-out or an
// abort never leaves a file that looks delivered; a file already at the path
// is left as it was and does not count.
//
// A body longer than `download/maxbytes` is not delivered either: one that
// announces its length is refused before it is read, one that does not is
// dropped as soon as it grows past the limit.
//
// A body is complete when it has as many bytes as its Content-Length says or
// ends with its closing chunk. A body with neither ends where the server
// closed the connection, which a cut connection does too: it counts only
// when it is empty or its last line ends with a line end. Redirections (301,
// 302, 303, 307, 308) are followed to another web address, up to ten of them
// and never from https to http; https checks the server's certificate
// against the system's. The proxy settings of the environment (http_proxy,
// https_proxy, no_proxy) are honoured. No compression is asked for.
//
// The call waits in a local event loop that serves every event, user input
// included, so that a window can offer to stop the transfer (see
// AbortDownload). A handler run during that wait may ask for another
// transfer; what happens then depends on the priorities (see
// DownloadPriority). Nothing is shown to the user.
DownloadResult DownloadUrlToFile(const QString &url, const QString &path,
                                 DownloadPriority priority = DownloadPriority::Normal);

// Aborts the transfer under way, if any: the waiting DownloadUrlToFile call
// returns Aborted at once and discards what had arrived. For a handler that
// runs during the wait, such as a window's cancel button. Neither an abort
// nor a time-out waits for a name look-up under way: it is left to end by
// itself.
void AbortDownload();

// True while a DownloadUrlToFile call waits for a transfer that has neither
// ended nor been aborted.
bool DownloadUnderWay();

// For tests only: https trusts the certificates of this PEM file instead of
// the system's; an empty path goes back to the system's.
void setDownloadTrustedCertificates(const QString &pemFile);
