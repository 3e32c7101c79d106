#pragma once

#include "platform/Clock.h"
#include "platform/Error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace orvane {

inline const QString kNetworkErrorDomain = QStringLiteral("NetworkErrorDomain");

class Transfers;

/// What every request of the program is sent through: Qt's interface, on libcurl's transfers,
/// which read the head and the chunks of an answer strictly and hand over each byte where it
/// arrives, so that no answer makes the program hold more than its limits.
///
/// Each request carries its RequestLimits, and its reply holds them: it ends at once past any of
/// them, and before any connection to a redirect's address that the limits or
/// isPermittedRedirect() refuse; it connects to a redirect's name that counts as public only at an
/// address that does too. It asks for answers without compression, and refuses compressed ones. No
/// proxy is used, and no connection serves a second request. It lives on its owner's thread, and
/// so do its replies; none of them waits for the network there.
class HttpClient : public QNetworkAccessManager {
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    /// Finds `host` at `address` on `port`, as if the name server had said so.
    void resolve(const QString& host, int port, const QString& address);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* body) override;

private:
    std::unique_ptr<Transfers> m_transfers;
};

/// To the same scheme, host and port, or to an address that isPublicWebAddress() allows: a server
/// must not steer a request at the services of this computer or of its network.
bool isPermittedRedirect(const QUrl& from, const QUrl& to);

/// Why a redirect from `from` to `to` is not followed, with the address, in the words of every
/// path; nothing when it is followed.
std::optional<QString> refusedRedirect(const QUrl& from, const QUrl& to);

/// Why a redirect of a request that carries data to `to` is not followed, in the same words.
QString unfollowedRedirect(const QUrl& to);

/// The status of a finished reply, whichever it is; nothing when no whole answer came.
std::optional<int> statusOfAnswer(const QNetworkReply& reply);

/// Why the reply has failed.
Error errorOfReply(const QNetworkReply& reply);

/// How much of a body a reply holds for reading when its limits say nothing else.
constexpr qint64 kReplyReadBuffer = qint64(1) << 20;

/// The most that the head of an answer may take, its status line, fields and trailer together,
/// when its limits say nothing else.
constexpr qint64 kLargestHead = 64 * 1024;

/// The most that the connection of one transfer may bring in for a body of at most `body` bytes
/// and a head of at most `head`, counted below libcurl's parsers, which take some bytes without
/// handing them on, such as a chunk's extension. Besides the head and the body, as much again for
/// what frames them: a chunk's size line, a secure record's 22 to 29 bytes and an HTTP/2 frame's 9
/// cost little on pieces of kilobytes, but a server that sends each line of a feed as a chunk and
/// a record of its own nearly doubles the answer. And 128 KiB for the secure handshake, whose
/// certificates the TLS library takes up to 100 KiB of.
constexpr qint64 largestConnection(qint64 body, qint64 head = kLargestHead)
{
    constexpr qint64 kHandshake = 128 * 1024;
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    return body >= (kLargest - kHandshake) / 2 - head ? kLargest : 2 * (head + body) + kHandshake;
}

/// All that bounds one request: what its answer may bring in, how long it may take, and where it
/// may be redirected. A request carries its own, set with setLimits(); its reply holds them where
/// the bytes arrive.
struct RequestLimits {
    enum class Redirects {
        followed, ///< Up to mostRedirects, each only where isPermittedRedirect() agrees.
        refused,  ///< The request fails: what it carries goes only where it was sent.
    };

    qint64 head = kLargestHead;
    qint64 body = kReplyReadBuffer;
    Clock::Duration silence = 60s; ///< Without a byte; zero for none.
    Clock::Duration whole{};       ///< From the start, however the bytes come; zero for none.
    Redirects redirects = Redirects::followed;
    int mostRedirects = 50;

    /// What the connection may bring in, framing and secure records included.
    constexpr qint64 connection() const { return largestConnection(body, head); }
};

void setLimits(QNetworkRequest& request, const RequestLimits& limits);
/// Those that setLimits() gave the request; else the defaults, with a silence of the request's
/// own transfer time-out where it has one.
RequestLimits limitsOf(const QNetworkRequest& request);

/// Takes a body in pieces as they come; false stops the reply.
using BodySink = std::function<bool(const QByteArray& piece)>;

/// Hands the body to `sink` as the bytes arrive, in place of keeping it for bodyOfReply(). The
/// sink must neither abort nor delete the reply. Call it on the reply's thread before it has
/// finished, and before connecting to its signals.
void streamReplyBody(QNetworkReply& reply, BodySink sink);

/// What the reply has kept of the body.
QByteArray bodyOfReply(const QNetworkReply& reply);

/// Whether the reply has ended because its body was over its limit, or its connection over
/// what its limits let it bring in.
bool isOversized(const QNetworkReply& reply);

/// Why a reply over `limit` bytes has failed, the limit in the largest unit that writes it whole.
Error oversizeError(qint64 limit);

/// Why a finished reply's answer cannot be taken although its head came: it was compressed.
/// Nothing for any other answer.
std::optional<Error> unreadableAnswer(const QNetworkReply& reply);

constexpr qint64 kMebibyte = qint64(1) << 20;

constexpr bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace orvane
