#pragma once

#include "platform/Error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <optional>

namespace orvane {

inline const QString kNetworkErrorDomain = QStringLiteral("NetworkErrorDomain");

/// What every request of the program is sent through. It follows a redirect only where
/// isPermittedRedirect() agrees, and otherwise aborts the reply. It lives on its owner's thread.
class HttpClient : public QNetworkAccessManager {
public:
    explicit HttpClient(QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* body) override;
};

/// To a permitted address, and never from HTTPS down to HTTP: a server elsewhere must not steer a
/// request at the services of this computer.
bool isPermittedRedirect(const QUrl& from, const QUrl& to);

/// The status of a finished reply, whichever it is; nothing when no whole answer came.
std::optional<int> statusOfAnswer(const QNetworkReply& reply);

/// Why the reply has failed, as Qt tells it.
Error errorOfReply(const QNetworkReply& reply);

/// Aborts the reply as soon as it announces or brings more than `limit` bytes of body, so that a
/// server cannot fill the memory. Call it on the reply's thread, before it has finished.
void limitReplySize(QNetworkReply& reply, qint64 limit);

/// Whether limitReplySize() has aborted the reply.
bool isOversized(const QNetworkReply& reply);

/// Why a reply over `limit` bytes has failed.
Error oversizeError(qint64 limit);

constexpr qint64 kMebibyte = qint64(1) << 20;

constexpr bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace orvane
