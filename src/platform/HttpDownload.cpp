#include "platform/HttpDownload.h"

#include "platform/PrivateFile.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <QByteArrayView>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <curl/curl.h>
#include <map>
#include <memory>
#include <vector>

// libcurl reads the answers: it knows the framings of a body and tells a cut
// one from a whole one. Its multi interface is driven from the event loop of
// the waiting call: libcurl names the sockets to watch and when to be woken,
// socket notifiers and a timer of that loop wake it, so the loop keeps
// serving the windows between two steps of the transfer.

namespace {

// Redirections one download follows at most.
constexpr long MaxRedirects = 10;
// The only schemes asked for, first and after a redirection.
constexpr const char *WebSchemes = "http,https";

QString trustedCertificates; // empty: the system's

// A positive number of the settings, or `fallback` when the key holds none.
qint64 positiveSetting(const char *key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = Settings::value(QString::fromLatin1(key)).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

bool isSecure(const QUrl &address) { return address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

bool isRedirection(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// libcurl's state is set up once for the whole process, before the first
// transfer; its set-up is not safe to run twice at once.
void initialiseCurl()
{
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

// One transfer, from the request to the last byte of the last answer.
class Transfer {
public:
    Transfer(const QUrl &address, FileReplacement &target);
    ~Transfer();
    Transfer(const Transfer &) = delete;
    Transfer &operator=(const Transfer &) = delete;

    // Runs the transfer in a local event loop until it ends or is stopped;
    // delivered when a complete 2xx body is in the target.
    DownloadResult run();
    // Aborted or abandoned: run() returns Aborted. The transfer falls silent
    // at once, even while other work keeps its wait from returning.
    void stop();
    bool underWay() const { return !ended_ && !stopped_; }

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier> read, write;
    };

    static int onSocket(CURL *, curl_socket_t socket, int what, void *transfer, void *);
    static int onTimer(CURLM *, long ms, void *transfer);
    static size_t onHeader(char *bytes, size_t size, size_t count, void *transfer);
    static size_t onBody(char *bytes, size_t size, size_t count, void *transfer);

    void watch(curl_socket_t socket, bool read, bool write);
    void unwatch(curl_socket_t socket);
    void act(curl_socket_t socket, int events);
    bool acceptsHeader(QByteArrayView line) const;
    bool acceptsBody(QByteArrayView bytes);
    bool bodyEndsWhole() const;
    long status() const;
    DownloadFailure failure(long status) const;

    FileReplacement &target_;
    const qint64 maxBytes_;
    QEventLoop loop_;
    QTimer timer_;
    std::map<curl_socket_t, Watch> watches_;
    // Notifiers of sockets libcurl gave up while one of their signals may
    // still be under way; they are disabled and go with the transfer.
    std::vector<std::unique_ptr<QSocketNotifier>> retired_;
    CURLM *multi_ = nullptr;
    CURL *easy_ = nullptr;
    bool added_ = false; // easy_ is in multi_
    bool ended_ = false;
    bool stopped_ = false;
    CURLcode result_ = CURLE_OK;
    // Bodies this download refused itself; libcurl sees a failed write.
    bool tooLarge_ = false;
    bool writeFailed_ = false;
    qint64 bodyBytes_ = 0;
    char lastBodyByte_ = 0;
};

Transfer::Transfer(const QUrl &address, FileReplacement &target)
    : target_(target), maxBytes_(downloadMaxBytes())
{
    initialiseCurl();
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    if (!multi_ || !easy_)
        return;

    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Transfer::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Transfer::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);

    const QByteArray url = address.toEncoded();
    curl_easy_setopt(easy_, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, WebSchemes);
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, WebSchemes);
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, MaxRedirects);
    const long timeoutMs = long(positiveSetting(DownloadSettings::TimeoutMs, DownloadSettings::DefaultTimeoutMs));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes_));
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Mozilla/5.0");
    // No alarm signals for name look-ups: the program has other threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Names are looked up in a thread of libcurl's, which a transfer stopped
    // or timed out during the look-up would otherwise wait for, holding the
    // windows as long as a silent name server keeps the look-up going. The
    // thread is left to end by itself instead; its answer goes nowhere.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    if (!trustedCertificates.isEmpty()) {
        curl_easy_setopt(easy_, CURLOPT_CAINFO, QFile::encodeName(trustedCertificates).constData());
        curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
}

Transfer::~Transfer()
{
    // libcurl may still call back while it lets go of the sockets.
    if (added_)
        curl_multi_remove_handle(multi_, easy_);
    if (easy_)
        curl_easy_cleanup(easy_);
    if (multi_)
        curl_multi_cleanup(multi_);
}

DownloadResult Transfer::run()
{
    if (!multi_ || !easy_ || curl_multi_add_handle(multi_, easy_) != CURLM_OK)
        return {DownloadFailure::Other};
    added_ = true;
    // Adding the handle only asks for the timer; nothing has run yet.
    if (!ended_ && !stopped_)
        loop_.exec();
    timer_.stop();
    const long code = status();
    return {failure(code), code};
}

// What the user is to hear first: a stop, then what this download refused
// itself, then the connection, then the server's answer.
DownloadFailure Transfer::failure(long code) const
{
    if (stopped_)
        return DownloadFailure::Aborted;
    if (tooLarge_ || result_ == CURLE_FILESIZE_EXCEEDED)
        return DownloadFailure::TooLarge;
    if (writeFailed_)
        return DownloadFailure::LocalFile;
    switch (result_) {
    case CURLE_OPERATION_TIMEDOUT:
        return DownloadFailure::TimedOut;
    case CURLE_COULDNT_CONNECT:
        return DownloadFailure::Refused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return DownloadFailure::HostUnknown;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return DownloadFailure::Certificate;
    case CURLE_SSL_CONNECT_ERROR:
        return DownloadFailure::SecureChannel;
    default:
        break;
    }
    if (code == 404 || code == 410)
        return DownloadFailure::NotFound;
    // The last answer is a redirection: one refused by the header check, one
    // to a scheme outside the list, the eleventh, or one without an address.
    if (code / 100 == 3)
        return DownloadFailure::RedirectRefused;
    if (code != 0 && code / 100 != 2)
        return DownloadFailure::HttpStatus;
    if (code / 100 == 2 && result_ == CURLE_OK)
        return bodyEndsWhole() ? DownloadFailure::None : DownloadFailure::Cut;
    switch (result_) {
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return DownloadFailure::Cut;
    default:
        return DownloadFailure::Other;
    }
}

void Transfer::stop()
{
    if (stopped_)
        return;
    stopped_ = true;
    // The connection goes now; no notifier or timer of this transfer wakes
    // the loops above its wait again.
    if (added_) {
        curl_multi_remove_handle(multi_, easy_);
        added_ = false;
    }
    timer_.stop();
    for (auto &[socket, w] : watches_)
        for (std::unique_ptr<QSocketNotifier> *n : {&w.read, &w.write})
            if (*n)
                (*n)->setEnabled(false);
    loop_.quit();
}

long Transfer::status() const
{
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// A body framed by a length or by chunks is whole when libcurl says the
// transfer went well. One ended only by the close of the connection is whole
// to libcurl however it was cut, and counts only when it ends at a line end.
bool Transfer::bodyEndsWhole() const
{
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0)
        return true;
    curl_header *coding = nullptr;
    if (curl_easy_header(easy_, "Transfer-Encoding", 0, CURLH_HEADER, -1, &coding) == CURLHE_OK &&
        QByteArray(coding->value).toLower().contains("chunked"))
        return true;
    return bodyBytes_ == 0 || lastBodyByte_ == '\n' || lastBodyByte_ == '\r';
}

int Transfer::onSocket(CURL *, curl_socket_t socket, int what, void *transfer, void *)
{
    auto *self = static_cast<Transfer *>(transfer);
    if (what == CURL_POLL_REMOVE)
        self->unwatch(socket);
    else
        self->watch(socket, what & CURL_POLL_IN, what & CURL_POLL_OUT);
    return 0;
}

int Transfer::onTimer(CURLM *, long ms, void *transfer)
{
    // libcurl may not be called from here: the timer calls it back.
    auto *self = static_cast<Transfer *>(transfer);
    if (ms < 0)
        self->timer_.stop();
    else
        self->timer_.start(int(qMin(ms, long(INT_MAX))));
    return 0;
}

void Transfer::watch(curl_socket_t socket, bool read, bool write)
{
    Watch &w = watches_[socket];
    const auto notifier = [this, socket](std::unique_ptr<QSocketNotifier> &n, QSocketNotifier::Type type, int events,
                                         bool wanted) {
        if (!n && wanted) {
            n = std::make_unique<QSocketNotifier>(socket, type);
            QObject::connect(n.get(), &QSocketNotifier::activated, n.get(), [this, socket, events] { act(socket, events); });
        }
        if (n)
            n->setEnabled(wanted);
    };
    notifier(w.read, QSocketNotifier::Read, CURL_CSELECT_IN, read);
    notifier(w.write, QSocketNotifier::Write, CURL_CSELECT_OUT, write);
}

void Transfer::unwatch(curl_socket_t socket)
{
    const auto it = watches_.find(socket);
    if (it == watches_.end())
        return;
    for (std::unique_ptr<QSocketNotifier> *n : {&it->second.read, &it->second.write}) {
        if (*n) {
            (*n)->setEnabled(false);
            retired_.push_back(std::move(*n));
        }
    }
    watches_.erase(it);
}

void Transfer::act(curl_socket_t socket, int events)
{
    if (ended_ || stopped_)
        return;
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
            result_ = message->data.result;
            ended_ = true;
            loop_.quit();
        }
    }
}

size_t Transfer::onHeader(char *bytes, size_t size, size_t count, void *transfer)
{
    const auto *self = static_cast<Transfer *>(transfer);
    const QByteArrayView line(bytes, qsizetype(size * count));
    return self->acceptsHeader(line) ? size * count : 0;
}

// A redirection libcurl would follow where this download must not: a status
// other than the five redirections (it would not be delivered anyway), or
// from https down to http.
bool Transfer::acceptsHeader(QByteArrayView line) const
{
    static constexpr QByteArrayView location("location:");
    if (line.size() < location.size() || qstrnicmp(line.data(), location.data(), size_t(location.size())) != 0)
        return true;
    const long code = status();
    if (code / 100 != 3)
        return true;
    if (!isRedirection(code))
        return false;
    const char *current = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &current);
    if (!current || !isSecure(QUrl::fromEncoded(QByteArray(current))))
        return true;
    const QUrl next = QUrl::fromEncoded(line.sliced(location.size()).trimmed().toByteArray());
    // A relative address keeps the scheme of the answer's.
    return next.scheme().isEmpty() || isSecure(next);
}

size_t Transfer::onBody(char *bytes, size_t size, size_t count, void *transfer)
{
    auto *self = static_cast<Transfer *>(transfer);
    const QByteArrayView body(bytes, qsizetype(size * count));
    return self->acceptsBody(body) ? size * count : 0;
}

// Only the body of a 2xx answer is kept; libcurl leaves out those of the
// redirections it follows. A body that announced no length is stopped as it
// passes the limit.
bool Transfer::acceptsBody(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    if (status() / 100 != 2)
        return false;
    if (bodyBytes_ + bytes.size() > maxBytes_) {
        tooLarge_ = true;
        return false;
    }
    if (!target_.write(QByteArray::fromRawData(bytes.data(), bytes.size()))) {
        writeFailed_ = true;
        return false;
    }
    bodyBytes_ += bytes.size();
    lastBodyByte_ = bytes.back();
    return true;
}

// The calls waiting for a transfer, the innermost last.
struct Waiting {
    Transfer *transfer;
    DownloadPriority priority;
};
std::vector<Waiting> waiting;

// Whether a transfer of `priority` may start during the waits under way.
bool mayStart(DownloadPriority priority)
{
    if (waiting.empty())
        return true;
    return priority == DownloadPriority::Normal &&
           std::all_of(waiting.begin(), waiting.end(),
                       [](const Waiting &w) { return w.priority == DownloadPriority::Yielding; });
}

} // namespace

qint64 downloadMaxBytes() { return positiveSetting(DownloadSettings::MaxBytes, DownloadSettings::DefaultMaxBytes); }

DownloadResult DownloadUrlToFile(const QString &url, const QString &path, DownloadPriority priority)
{
    // The wait below runs timers, network events and user input; what they
    // start runs inside this call's wait.
    if (!mayStart(priority))
        return {DownloadFailure::Busy};

    QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address))
        return {DownloadFailure::BadAddress};

    FileReplacement target(path);
    if (!target.open())
        return {DownloadFailure::LocalFile};

    // Whatever waits underneath yields: it could not deliver before this
    // transfer is done anyway.
    for (const Waiting &w : waiting)
        w.transfer->stop();

    DownloadResult result;
    {
        Transfer transfer(address, target);
        waiting.push_back({&transfer, priority});
        struct Leave {
            ~Leave() { waiting.pop_back(); }
        } leave;
        // User input goes through the wait: the window that waits here must
        // be able to repaint and to take a click on its cancel button.
        result = transfer.run();
    }
    if (result.delivered() && !target.commit())
        result.failure = DownloadFailure::LocalFile;
    if (!result.delivered())
        target.cancel();
    return result;
}

void AbortDownload()
{
    if (!waiting.empty())
        waiting.back().transfer->stop();
}

bool DownloadUnderWay() { return !waiting.empty() && waiting.back().transfer->underWay(); }

void setDownloadTrustedCertificates(const QString &pemFile) { trustedCertificates = pemFile; }
