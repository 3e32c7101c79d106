#include "platform/OnlineStatus.h"

#include "platform/HttpClient.h"
#include "platform/Services.h"

#include <QCoreApplication>

namespace orvane {

void requestOnlineStatusWithResponse(const Completion<int>& response)
{
    const auto address = serviceAddress(Service::productPage);
    if (!address)
        return response(posixFailure(EDESTADDRREQ));

    QNetworkRequest request(*address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    setLimits(request, {.silence = 30s});

    auto* network = new HttpClient(QCoreApplication::instance());
    QNetworkReply* reply = network->get(request);
    // Only the status matters: the body ends the reply where it starts.
    streamReplyBody(*reply, [](const QByteArray&) { return false; });
    QObject::connect(reply, &QNetworkReply::finished, network, [=] {
        network->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            response(status.toInt());
        else
            response(failure(errorOfReply(*reply)));
    });
}

} // namespace orvane
