#pragma once

#include "platform/Error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <functional>
#include <optional>

namespace orvane {

inline const QString kNetworkErrorDomain = QStringLiteral("NetworkErrorDomain");

/// What every request of the program is sent through. It follows a redirect only where
/// isPermittedRedirect() agrees, and otherwise aborts the reply before any connection to the new
/// address. It asks for answers without compression, so that what a limit counts is what is held.
/// It lives on its owner's thread.
class HttpClient : public QNetworkAccessManager {
public:
    explicit HttpClient(QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* body) override;
};

/// To the same scheme, host and port, or to an address that isPublicWebAddress() allows: a server
/// must not steer a request at the services of this computer or of its network.
bool isPermittedRedirect(const QUrl& from, const QUrl& to);

/// The status of a finished reply, whichever it is; nothing when no whole answer came.
std::optional<int> statusOfAnswer(const QNetworkReply& reply);

/// Why the reply has failed, as Qt tells it.
Error errorOfReply(const QNetworkReply& reply);

/// How much of a body Qt holds before it is read.
constexpr qint64 kReplyReadBuffer = qint64(1) << 20;

/// Takes a body in pieces of what has come; false stops the reply.
using BodySink = std::function<bool(const QByteArray& piece)>;

/// Reads the body as it comes, at most kReplyReadBuffer at a time, and aborts the reply as soon as
/// its headers announce more than `limit` bytes, it has brought more, or it comes compressed.
/// Without a sink the body is kept for bodyOfReply(). Call it on the reply's thread, before it has
/// finished, and before connecting to its signals.
void limitReplySize(QNetworkReply& reply, qint64 limit, BodySink sink = {});

/// What limitReplySize() has kept of the body.
QByteArray bodyOfReply(const QNetworkReply& reply);

/// Whether limitReplySize() has aborted the reply.
bool isOversized(const QNetworkReply& reply);

/// Why a reply over `limit` bytes has failed.
Error oversizeError(qint64 limit);

/// Why a finished reply's answer cannot be taken whole although a status came: it was compressed,
/// or broke off in the middle of its body. Nothing for an answer that came whole or not at all.
std::optional<Error> unreadableAnswer(const QNetworkReply& reply);

constexpr qint64 kMebibyte = qint64(1) << 20;

constexpr bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace orvane
