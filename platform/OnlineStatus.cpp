#include "platform/OnlineStatus.h"

#include "platform/Services.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace orvane {

void requestOnlineStatusWithResponse(const Completion<int>& response)
{
    const auto address = serviceAddress(Service::productPage);
    if (!address)
        return response(posixFailure(EDESTADDRREQ));

    QNetworkRequest request(*address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout();

    auto* network = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkReply* reply = network->get(request);
    QObject::connect(reply, &QNetworkReply::finished, network, [=] {
        network->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            response(status.toInt());
        else
            response(failure({"NetworkErrorDomain", reply->error(), reply->errorString()}));
    });
}

} // namespace orvane
