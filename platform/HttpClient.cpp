#include "platform/HttpClient.h"

#include "platform/AnswerHead.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <set>

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("HttpClient", text);
}

/// Why a reply ended before its transfer did.
enum class Stop { none, head, oversized, unreadable, redirect, sink, silence };

/// `bytes` in the largest unit that writes them whole: "64 KiB", "1000 bytes".
QString sizeText(qint64 bytes)
{
    if (bytes >= kMebibyte && bytes % kMebibyte == 0)
        return tr("%1 MiB").arg(bytes / kMebibyte);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return tr("%1 KiB").arg(bytes / 1024);
    return tr("%1 bytes").arg(bytes);
}

constexpr auto kLimitsAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

class CurlReply;

} // namespace

/// The transfers of one HttpClient, on libcurl's multi interface driven by its owner's event loop:
/// a socket notifier for each socket that libcurl watches and one timer for its time-outs.
class Transfers : public QObject {
public:
    Transfers();
    ~Transfers() override;

    void add(CurlReply& reply, CURL* easy);
    void remove(CurlReply& reply, CURL* easy);
    void resolve(const QByteArray& entry) { m_resolve = curl_slist_append(m_resolve, entry); }
    curl_slist* resolutions() const { return m_resolve; }
    CURLSH* share() const { return m_share; }

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*);
    static int onTimer(CURLM*, long milliseconds, void* self);
    void watch(curl_socket_t socket, int what);
    void act(curl_socket_t socket, int events);
    void collectFinished();

    CURLM* m_multi;
    CURLSH* m_share;
    curl_slist* m_resolve = nullptr;
    QTimer m_timer;
    std::map<curl_socket_t, Watch> m_watches;
    QList<QPointer<CurlReply>> m_replies;
};

namespace {

/// One request and its answer, over as many transfers as its redirects take.
class CurlReply : public QNetworkReply {
public:
    CurlReply(Transfers& transfers, QNetworkAccessManager::Operation operation,
              const QNetworkRequest& request, QByteArray body, QObject* parent)
        : QNetworkReply(parent)
        , m_transfers(transfers)
        , m_body(std::move(body))
        , m_method(methodOf(operation, request))
        , m_limits(limitsOf(request))
        , m_redirectsLeft(m_limits.mostRedirects)
    {
        setRequest(request);
        setOperation(operation);
        setUrl(request.url());
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        awaitBytes(untilTimeIsUp());
        start();
    }

    ~CurlReply() override
    {
        // Before anything else, since the check's hand-over may be reaching this reply.
        m_silenceCheck.cancel();
        detach();
    }

    void abort() override { endNow(OperationCanceledError, tr("Operation canceled")); }

    qint64 bytesAvailable() const override
    {
        return m_bytes.size() - m_readPosition + QIODevice::bytesAvailable();
    }

    void setSink(BodySink sink) { m_sink = std::move(sink); }

    const QByteArray& bytes() const { return m_bytes; }
    Stop stop() const { return m_stop; }

    /// What libcurl reports when one transfer is over; called outside its callbacks.
    void transferDone(CURLcode code)
    {
        detach();
        if (m_isFinished)
            return;
        if (!m_redirection.isEmpty() && code == CURLE_WRITE_ERROR && m_stop == Stop::none)
            return follow();
        const auto [error, text] = outcome(code);
        finish(error, text);
        deliverSoon();
    }

    /// Hands on what the callbacks have held back; called outside them.
    void deliverSoon()
    {
        if (m_isDeliveryDue || !(m_isHeadDue || m_isBodyDue || m_isFinished))
            return;
        m_isDeliveryDue = true;
        QMetaObject::invokeMethod(this, &CurlReply::deliver, Qt::QueuedConnection);
    }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        // Nothing once a cut has let the bytes go.
        const qint64 count = std::clamp(qint64(m_bytes.size()) - m_readPosition, qint64(0), size);
        std::memcpy(data, m_bytes.constData() + m_readPosition, size_t(count));
        m_readPosition += count;
        return count;
    }

private:
    static QByteArray methodOf(QNetworkAccessManager::Operation operation,
                               const QNetworkRequest& request)
    {
        switch (operation) {
        case QNetworkAccessManager::HeadOperation: return "HEAD";
        case QNetworkAccessManager::GetOperation: return "GET";
        case QNetworkAccessManager::PutOperation: return "PUT";
        case QNetworkAccessManager::PostOperation: return "POST";
        case QNetworkAccessManager::DeleteOperation: return "DELETE";
        case QNetworkAccessManager::CustomOperation:
        case QNetworkAccessManager::UnknownOperation: break;
        }
        return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }

    /// One transfer to url(), on a handle of its own.
    void start()
    {
        m_easy.reset(curl_easy_init());
        m_head.emplace(m_limits.head);
        m_redirection.clear();
        m_refusedAddress.clear();
        m_error[0] = '\0';
        setTransferOptions();
        setMethod();
        setHeaders();
        m_transfers.add(*this, m_easy.get());
    }

    void setTransferOptions()
    {
        const QByteArray address = url().toEncoded();
        curl_easy_setopt(m_easy.get(), CURLOPT_URL, address.constData());
        curl_easy_setopt(m_easy.get(), CURLOPT_PRIVATE, this);
        curl_easy_setopt(m_easy.get(), CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(m_easy.get(), CURLOPT_NOSIGNAL, 1L);
        // A transfer that ends while its name is still looked up leaves the lookup to finish on
        // its own thread, rather than waiting for it: an abort, or the end of the program, returns
        // at once though the name server never answers.
        curl_easy_setopt(m_easy.get(), CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(m_easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_easy.get(), CURLOPT_PROXY, "");
        // No connection serves two requests, nor outlives its transfer.
        curl_easy_setopt(m_easy.get(), CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(m_easy.get(), CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(m_easy.get(), CURLOPT_SHARE, m_transfers.share());
        curl_easy_setopt(m_easy.get(), CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(m_easy.get(), CURLOPT_RESOLVE, m_transfers.resolutions());
        curl_easy_setopt(m_easy.get(), CURLOPT_HEADERFUNCTION, &CurlReply::onHead);
        curl_easy_setopt(m_easy.get(), CURLOPT_HEADERDATA, this);
        curl_easy_setopt(m_easy.get(), CURLOPT_WRITEFUNCTION, &CurlReply::onBody);
        curl_easy_setopt(m_easy.get(), CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_easy.get(), CURLOPT_OPENSOCKETFUNCTION, &CurlReply::onOpenSocket);
        curl_easy_setopt(m_easy.get(), CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(m_easy.get(), CURLOPT_CLOSESOCKETFUNCTION, &CurlReply::onCloseSocket);
        curl_easy_setopt(m_easy.get(), CURLOPT_CLOSESOCKETDATA, this);
        curl_easy_setopt(m_easy.get(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_easy.get(), CURLOPT_XFERINFOFUNCTION, &CurlReply::onProgress);
        curl_easy_setopt(m_easy.get(), CURLOPT_XFERINFODATA, this);
    }

    void setMethod()
    {
        if (m_method == "HEAD")
            curl_easy_setopt(m_easy.get(), CURLOPT_NOBODY, 1L);
        else if (m_method == "GET" && m_body.isEmpty())
            curl_easy_setopt(m_easy.get(), CURLOPT_HTTPGET, 1L);
        else
            curl_easy_setopt(m_easy.get(), CURLOPT_CUSTOMREQUEST, m_method.constData());
        if (!m_body.isEmpty() || m_method == "POST" || m_method == "PUT" || m_method == "PATCH") {
            curl_easy_setopt(m_easy.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_body.size()));
            curl_easy_setopt(m_easy.get(), CURLOPT_POSTFIELDS, m_body.constData());
        }
    }

    void setHeaders()
    {
        curl_slist* lines = nullptr;
        const auto add = [&lines](const QByteArray& line) {
            lines = curl_slist_append(lines, line.constData());
        };
        for (const QByteArray& name : request().rawHeaderList()) {
            if (name.compare("Accept-Encoding", Qt::CaseInsensitive) != 0)
                add(name + ": " + request().rawHeader(name));
        }
        // What a limit counts is then what is held.
        add("Accept-Encoding: identity");
        if (!request().hasRawHeader("Content-Type"))
            add("Content-Type:");
        add("Expect:");
        m_headerLines.reset(lines);
        curl_easy_setopt(m_easy.get(), CURLOPT_HTTPHEADER, lines);
    }

    void detach()
    {
        if (!m_easy)
            return;
        m_transfers.remove(*this, m_easy.get());
        m_easy.reset();
        m_headerLines.reset();
    }

    void follow()
    {
        const QUrl target = m_redirection;
        // As browsers do: a form sent with POST is not sent again elsewhere.
        const int status = m_head->status();
        if (status == 303 || ((status == 301 || status == 302) && m_method == "POST")) {
            m_method = m_method == "HEAD" ? "HEAD" : "GET";
            m_body.clear();
        }
        setUrl(target);
        start();
        emit redirected(target);
    }

    static size_t onHead(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<CurlReply*>(self)->takeHeadLine(
                   QByteArray(data, qsizetype(size * count)))
                   ? size * count
                   : 0;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<CurlReply*>(self)->takeBody(QByteArray(data, qsizetype(size * count)))
                   ? size * count
                   : 0;
    }

    /// Before any connection: a name that a redirect gave, and that counts as public, must not
    /// lead to this computer or its network, whatever the name server says. The name that the
    /// request was sent to is contacted where it leads: whoever set it up chose it, and a mirror
    /// on an internal network behind a public-looking name is ordinary.
    static curl_socket_t onOpenSocket(void* self, curlsocktype, curl_sockaddr* address)
    {
        auto* reply = static_cast<CurlReply*>(self);
        QHostAddress connected(&address->addr);
        const QString host = reply->url().host();
        const bool isRedirected = host.compare(reply->request().url().host(), Qt::CaseInsensitive);
        if (isRedirected && isPublicWebAddress(QUrl("https://" + host))) {
            const QString ip = connected.toString();
            if (!isPublicWebAddress(QUrl("https://" + (ip.contains(':') ? '[' + ip + ']' : ip)))) {
                reply->m_refusedAddress = ip;
                return CURL_SOCKET_BAD;
            }
        }
        const curl_socket_t socket =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (socket != CURL_SOCKET_BAD)
            reply->m_sockets.insert(socket);
        return socket;
    }

    static int onCloseSocket(void* self, curl_socket_t socket)
    {
        static_cast<CurlReply*>(self)->m_sockets.erase(socket);
        return ::close(socket);
    }

    /// libcurl calls this after every round of reads from the connection (a hundred of its 16 KiB
    /// buffers at most), whether its parsers hand on any of the bytes or not.
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<CurlReply*>(self)->isConnectionWithinLimit() ? 0 : 1;
    }

    /// What the connections of this transfer have brought in, counted by the system below any
    /// parser, and so framing, chunk extensions and secure records included.
    bool isConnectionWithinLimit()
    {
        qint64 received = 0;
        for (const curl_socket_t socket : m_sockets) {
            tcp_info info{};
            socklen_t size = sizeof info;
            if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0)
                received += qint64(info.tcpi_bytes_received);
        }
        return received <= m_limits.connection() || halt(Stop::oversized);
    }

    bool takeHeadLine(const QByteArray& line)
    {
        noteBytes();
        const bool wasReading = m_head->state() == AnswerHead::State::reading;
        switch (m_head->take(line)) {
        case AnswerHead::State::tooLarge: return halt(Stop::head);
        case AnswerHead::State::complete: return !wasReading || takeHead();
        case AnswerHead::State::reading: return true;
        }
        return true;
    }

    bool takeHead()
    {
        const QByteArray location = m_head->value("Location");
        if (isRedirectStatus(m_head->status()) && !location.isEmpty()) {
            const QUrl target = url().resolved(QUrl::fromEncoded(location));
            if (m_limits.redirects == RequestLimits::Redirects::refused) {
                m_stopText = unfollowedRedirect(target);
                return halt(Stop::redirect);
            }
            if (m_redirectsLeft-- <= 0) {
                m_stopText = tr("The service redirected the request too many times.");
                return halt(Stop::redirect);
            }
            if (const auto refusal = refusedRedirect(request().url(), target)) {
                m_stopText = *refusal;
                return halt(Stop::redirect);
            }
            m_redirection = target;
            return false;
        }

        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_head->status());
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute,
                     QString::fromLatin1(m_head->reason()));
        for (const auto& [name, value] : m_head->joinedFields())
            setRawHeader(name, value);
        m_isHeadDue = true;

        const std::optional<qint64> announced = m_head->announcedLength();
        if (announced > m_limits.body)
            return halt(Stop::oversized);
        if (const auto damage = m_head->damage()) {
            m_stopText = *damage;
            return halt(Stop::unreadable);
        }
        if (const QByteArray encoding = m_head->compression(); !encoding.isEmpty()) {
            setProperty(kCompressedProperty, QString::fromLatin1(encoding));
            m_stopText = unreadableAnswer(*this)->description;
            return halt(Stop::unreadable);
        }
        if (announced && !m_sink)
            m_bytes.reserve(qsizetype(*announced));
        return true;
    }

    bool takeBody(const QByteArray& piece)
    {
        noteBytes();
        m_received += piece.size();
        if (m_received > m_limits.body)
            return halt(Stop::oversized);
        if (m_sink)
            return m_sink(piece) || halt(Stop::sink);
        m_bytes += piece;
        m_isBodyDue = true;
        return true;
    }

    bool halt(Stop stop)
    {
        m_stop = stop;
        m_bytes.clear();
        m_readPosition = 0;
        return false;
    }

    void noteBytes() { m_lastBytes = Clock::now(); }

    /// How long until the request has been silent, or under way, for as long as its limits let
    /// it; nothing when they set no time.
    std::optional<Clock::Duration> untilTimeIsUp() const
    {
        std::optional<Clock::Duration> left;
        const Clock::TimePoint now = Clock::now();
        if (m_limits.silence > Clock::Duration::zero())
            left = m_lastBytes + m_limits.silence - now;
        if (m_limits.whole > Clock::Duration::zero())
            left = std::min(left.value_or(Clock::Duration::max()), m_start + m_limits.whole - now);
        return left;
    }

    void awaitBytes(std::optional<Clock::Duration> delay)
    {
        if (!delay)
            return;
        m_silenceCheck = Clock::schedule(
            *delay,
            [this](Work check) {
                // Under a lock of our own rather than inside the event, where a thread sanitizer
                // could not see the hand-over.
                const std::scoped_lock lock(m_dueCheckMutex);
                m_dueCheck = std::move(check);
                QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            },
            [this] {
                if (const auto left = untilTimeIsUp(); left > Clock::Duration::zero())
                    return awaitBytes(left);
                m_stop = Stop::silence;
                endNow(TimeoutError, tr("The request timed out."));
            });
    }

    void customEvent(QEvent*) override
    {
        std::unique_lock lock(m_dueCheckMutex);
        const Work check = std::exchange(m_dueCheck, nullptr);
        lock.unlock();
        if (check)
            check();
    }

    QString headTooLarge() const
    {
        return tr("The head of the answer is larger than %1.").arg(sizeText(m_limits.head));
    }

    /// Every failure has a code from the connection's range, so that statusOfAnswer() finds no
    /// whole answer in it.
    std::pair<NetworkError, QString> outcome(CURLcode code) const
    {
        switch (m_stop) {
        case Stop::head: return {UnknownNetworkError, headTooLarge()};
        case Stop::oversized:
            return {UnknownNetworkError, oversizeError(m_limits.body).description};
        case Stop::unreadable: return {UnknownNetworkError, m_stopText};
        case Stop::redirect: return {InsecureRedirectError, m_stopText};
        case Stop::sink: return {OperationCanceledError, tr("Operation canceled")};
        case Stop::silence: return {TimeoutError, tr("The request timed out.")};
        case Stop::none: break;
        }
        const QString host = url().host();
        switch (code) {
        case CURLE_OK: return {NoError, {}};
        case CURLE_COULDNT_RESOLVE_HOST:
            return {HostNotFoundError, tr("The server %1 was not found.").arg(host)};
        case CURLE_COULDNT_CONNECT:
            if (!m_refusedAddress.isEmpty())
                return {ConnectionRefusedError,
                        tr("%1 leads to %2, an address of this computer or its network, which is "
                           "not contacted.")
                            .arg(host, m_refusedAddress)};
            return {ConnectionRefusedError, tr("The server %1 refused the connection.").arg(host)};
        case CURLE_OPERATION_TIMEDOUT: return {TimeoutError, tr("The request timed out.")};
        case CURLE_OUT_OF_MEMORY:
            // libcurl's own limit on one line of the head.
            if (m_head->state() == AnswerHead::State::reading)
                return {UnknownNetworkError, headTooLarge()};
            break;
        case CURLE_RECV_ERROR:
            if (m_head->value("Transfer-Encoding").toLower().contains("chunked")
                && QByteArray(m_error).contains("chunk"))
                return {UnknownNetworkError,
                        tr("The answer could not be read: one of its chunks is damaged.")};
            break;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
            return {RemoteHostClosedError,
                    tr("The connection broke off before the answer was whole.")};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return {SslHandshakeFailedError,
                    tr("The secure connection to %1 failed: %2").arg(host, QString(m_error))};
        default: break;
        }
        const QString detail = m_error[0] ? QString(m_error) : QString(curl_easy_strerror(code));
        // A connection that failed in mid-answer, or an answer that broke its own rules, such as
        // a chunk that cannot be read.
        return {UnknownNetworkError, tr("The answer could not be read: %1").arg(detail)};
    }

    void finish(NetworkError error, const QString& text)
    {
        detach();
        m_isFinished = true;
        m_silenceCheck.cancel();
        if (error != NoError)
            setError(error, text);
        setFinished(true);
    }

    /// Ends the reply at once, from outside libcurl's callbacks.
    void endNow(NetworkError error, const QString& text)
    {
        if (m_isFinished)
            return;
        finish(error, text);
        m_isFinishedDelivered = true;
        const QPointer self(this);
        emit errorOccurred(error);
        if (self)
            emit finished();
    }

    void deliver()
    {
        m_isDeliveryDue = false;
        const QPointer self(this);
        if (std::exchange(m_isHeadDue, false))
            emit metaDataChanged();
        if (self && std::exchange(m_isBodyDue, false) && !m_isFinishedDelivered)
            emit readyRead();
        if (self && m_isFinished && !std::exchange(m_isFinishedDelivered, true)) {
            if (error() != NoError)
                emit errorOccurred(error());
            if (self)
                emit finished();
        }
    }

public:
    static constexpr auto kCompressedProperty = "orvane.compressed";

private:
    Transfers& m_transfers;
    QByteArray m_body;
    QByteArray m_method;
    const RequestLimits m_limits;
    int m_redirectsLeft;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_easy{nullptr, &curl_easy_cleanup};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> m_headerLines{nullptr,
                                                                              &curl_slist_free_all};
    char m_error[CURL_ERROR_SIZE] = {};
    std::set<curl_socket_t> m_sockets; ///< Those of the transfer that libcurl has not closed.

    std::optional<AnswerHead> m_head; ///< Of the transfer under way.
    QUrl m_redirection;
    QString m_refusedAddress;

    BodySink m_sink;
    QByteArray m_bytes;
    qint64 m_received = 0;
    qint64 m_readPosition = 0;

    Stop m_stop = Stop::none;
    QString m_stopText;
    bool m_isFinished = false;
    bool m_isHeadDue = false;
    bool m_isBodyDue = false;
    bool m_isDeliveryDue = false;
    bool m_isFinishedDelivered = false;
    const Clock::TimePoint m_start = Clock::now();
    Clock::TimePoint m_lastBytes = m_start;
    std::mutex m_dueCheckMutex;
    Work m_dueCheck;
    DelayedWork m_silenceCheck; // Last, so that it ends first.
};

CurlReply* curlReply(const QNetworkReply& reply)
{
    return dynamic_cast<CurlReply*>(const_cast<QNetworkReply*>(&reply));
}

} // namespace

Transfers::Transfers()
    : m_multi(curl_multi_init())
    , m_share(curl_share_init())
{
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Transfers::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Transfers::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

Transfers::~Transfers()
{
    curl_multi_cleanup(m_multi);
    curl_share_cleanup(m_share);
    curl_slist_free_all(m_resolve);
}

void Transfers::add(CurlReply& reply, CURL* easy)
{
    m_replies.append(&reply);
    curl_multi_add_handle(m_multi, easy);
}

void Transfers::remove(CurlReply& reply, CURL* easy)
{
    m_replies.removeAll(&reply);
    curl_multi_remove_handle(m_multi, easy);
}

int Transfers::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
{
    static_cast<Transfers*>(self)->watch(socket, what);
    return 0;
}

int Transfers::onTimer(CURLM*, long milliseconds, void* self)
{
    auto& transfers = *static_cast<Transfers*>(self);
    if (milliseconds < 0)
        transfers.m_timer.stop();
    else
        transfers.m_timer.start(int(milliseconds));
    return 0;
}

void Transfers::watch(curl_socket_t socket, int what)
{
    // A notifier may be the one whose signal is running.
    const auto retire = [](std::unique_ptr<QSocketNotifier>& notifier) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
    };
    Watch& watch = m_watches[socket];
    const auto keep = [&](std::unique_ptr<QSocketNotifier>& notifier, bool wanted,
                          QSocketNotifier::Type type, int event) {
        if (!wanted)
            return retire(notifier);
        if (notifier)
            return;
        notifier = std::make_unique<QSocketNotifier>(socket, type);
        connect(notifier.get(), &QSocketNotifier::activated, this,
                [this, socket, event] { act(socket, event); });
    };
    keep(watch.read, what == CURL_POLL_IN || what == CURL_POLL_INOUT, QSocketNotifier::Read,
         CURL_CSELECT_IN);
    keep(watch.write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT, QSocketNotifier::Write,
         CURL_CSELECT_OUT);
    if (what == CURL_POLL_REMOVE)
        m_watches.erase(socket);
}

void Transfers::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    collectFinished();
}

void Transfers::collectFinished()
{
    QList<std::pair<QPointer<CurlReply>, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        char* reply = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &reply);
        done.append({reinterpret_cast<CurlReply*>(reply), message->data.result});
    }
    for (const auto& [reply, code] : done) {
        if (reply)
            reply->transferDone(code);
    }
    for (const QPointer<CurlReply>& reply : QList(m_replies)) {
        if (reply)
            reply->deliverSoon();
    }
}

HttpClient::HttpClient(QObject* parent)
    : QNetworkAccessManager(parent)
{
    // Counted, and safe on any thread in builds with the feature "threadsafe", as Debian's are.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_transfers = std::make_unique<Transfers>();
    setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpClient::~HttpClient()
{
    // Its replies end before the transfers that carry them.
    qDeleteAll(findChildren<CurlReply*>(Qt::FindDirectChildrenOnly));
    m_transfers.reset();
    curl_global_cleanup();
}

void HttpClient::resolve(const QString& host, int port, const QString& address)
{
    m_transfers->resolve(QString("%1:%2:%3").arg(host, QString::number(port), address).toUtf8());
}

QNetworkReply* HttpClient::createRequest(Operation operation, const QNetworkRequest& request,
                                         QIODevice* body)
{
    // The bodies that the program sends are small, and read whole.
    QByteArray bytes = body ? body->readAll() : QByteArray();
    auto* reply = new CurlReply(*m_transfers, operation, request, std::move(bytes), this);
    // What the base class does for its own replies.
    if (request.attribute(QNetworkRequest::AutoDeleteReplyOnFinishAttribute, autoDeleteReplies())
            .toBool())
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return reply;
}

bool isPermittedRedirect(const QUrl& from, const QUrl& to)
{
    const bool isSameOrigin = isPermittedAddress(to) && to.scheme() == from.scheme()
                              && to.host() == from.host()
                              && to.port(to.scheme() == "https" ? 443 : 80)
                                     == from.port(from.scheme() == "https" ? 443 : 80);
    return isSameOrigin || isPublicWebAddress(to);
}

namespace {

QString redirectRefusal(const QUrl& to, const QString& why)
{
    return tr("The service redirected the request to %1, which is not followed: %2")
        .arg(to.toDisplayString(QUrl::RemoveUserInfo), why);
}

} // namespace

std::optional<QString> refusedRedirect(const QUrl& from, const QUrl& to)
{
    if (isPermittedRedirect(from, to))
        return std::nullopt;
    return redirectRefusal(to, to.scheme() == "https"
                                   ? tr("it leads to this computer or its network.")
                                   : tr("it is not a secure address."));
}

QString unfollowedRedirect(const QUrl& to)
{
    return redirectRefusal(to, tr("what the request carries goes only where it was sent."));
}

std::optional<int> statusOfAnswer(const QNetworkReply& reply)
{
    // A status such as 404 counts as an error too, but is numbered above the connection's errors.
    const bool brokeOff = reply.error() != QNetworkReply::NoError
                          && reply.error() <= QNetworkReply::UnknownNetworkError;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && !brokeOff ? std::optional(status.toInt()) : std::nullopt;
}

void setLimits(QNetworkRequest& request, const RequestLimits& limits)
{
    request.setAttribute(kLimitsAttribute, QVariant::fromValue(limits));
}

RequestLimits limitsOf(const QNetworkRequest& request)
{
    if (const QVariant limits = request.attribute(kLimitsAttribute); limits.isValid())
        return limits.value<RequestLimits>();
    RequestLimits defaults;
    if (request.transferTimeout() > 0)
        defaults.silence = std::chrono::milliseconds(request.transferTimeout());
    return defaults;
}

void streamReplyBody(QNetworkReply& reply, BodySink sink)
{
    if (CurlReply* ours = curlReply(reply))
        ours->setSink(std::move(sink));
}

QByteArray bodyOfReply(const QNetworkReply& reply)
{
    const CurlReply* ours = curlReply(reply);
    return ours ? ours->bytes() : QByteArray();
}

bool isOversized(const QNetworkReply& reply)
{
    const CurlReply* ours = curlReply(reply);
    return ours && ours->stop() == Stop::oversized;
}

Error oversizeError(qint64 limit)
{
    return {kNetworkErrorDomain, QNetworkReply::UnknownContentError,
            tr("The answer is larger than %1.").arg(sizeText(limit))};
}

std::optional<Error> unreadableAnswer(const QNetworkReply& reply)
{
    const QString encoding = reply.property(CurlReply::kCompressedProperty).toString();
    if (encoding.isEmpty())
        return std::nullopt;
    return Error{
        kNetworkErrorDomain, QNetworkReply::ProtocolFailure,
        tr("The answer could not be read: %1").arg(tr("it came compressed (%1).").arg(encoding))};
}

Error errorOfReply(const QNetworkReply& reply)
{
    return {kNetworkErrorDomain, reply.error(), reply.errorString()};
}

} // namespace orvane
