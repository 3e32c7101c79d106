#include "platform/HttpClient.h"

#include "platform/Services.h"

#include <QCoreApplication>

namespace orvane {

namespace {

constexpr auto kOversizedProperty = "orvane.oversized";

} // namespace

HttpClient::HttpClient(QObject* parent)
    : QNetworkAccessManager(parent)
{
    setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QNetworkReply* HttpClient::createRequest(Operation operation, const QNetworkRequest& request,
                                         QIODevice* body)
{
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, body);
    connect(reply, &QNetworkReply::redirected, reply,
            [reply, origin = request.url()](const QUrl& target) {
                if (isPermittedRedirect(origin, target))
                    emit reply->redirectAllowed();
                else
                    reply->abort();
            });
    return reply;
}

bool isPermittedRedirect(const QUrl& from, const QUrl& to)
{
    return isPermittedAddress(to) && (to.scheme() == "https" || from.scheme() != "https");
}

std::optional<int> statusOfAnswer(const QNetworkReply& reply)
{
    // Qt counts a status such as 404 as an error too, but numbers it above the connection's errors.
    const bool brokeOff = reply.error() != QNetworkReply::NoError
                          && reply.error() <= QNetworkReply::UnknownNetworkError;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && !brokeOff ? std::optional(status.toInt()) : std::nullopt;
}

void limitReplySize(QNetworkReply& reply, qint64 limit)
{
    QObject::connect(&reply, &QNetworkReply::downloadProgress, &reply,
                     [&reply, limit](qint64 received, qint64 total) {
                         if (received <= limit && total <= limit)
                             return;
                         reply.setProperty(kOversizedProperty, true);
                         reply.abort();
                     });
}

bool isOversized(const QNetworkReply& reply)
{
    return reply.property(kOversizedProperty).toBool();
}

Error oversizeError(qint64 limit)
{
    return {kNetworkErrorDomain, QNetworkReply::UnknownContentError,
            QCoreApplication::translate("HttpClient", "The answer is larger than %1 MiB.")
                .arg(limit / kMebibyte)};
}

Error errorOfReply(const QNetworkReply& reply)
{
    return {kNetworkErrorDomain, reply.error(), reply.errorString()};
}

} // namespace orvane
