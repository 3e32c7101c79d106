#include "Connect/API/ConnectAddress.h"

#include "platform/ReleaseChannel.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>

namespace orvane {
namespace {

constexpr auto kServerLinkKey = "QVIDefaultsConnectServerLink";

bool isAlphaOrBeta()
{
    return releaseChannelOf(QCoreApplication::applicationVersion()) != ReleaseChannel::release;
}

QUrl below(const QUrl& address, const QString& path)
{
    return address.isEmpty() ? address : appendingPath(address, path);
}

} // namespace

QUrl connectBaseAddress()
{
    if (isAlphaOrBeta()) {
        const QUrl link(UserDefaults::standard().stringForKey(kServerLinkKey));
        if (isPermittedAddress(link))
            return link;
    }
    return serviceAddress(Service::connect).value_or(QUrl());
}

QUrl connectServiceRoot()
{
    return below(connectBaseAddress(), "api/2.0");
}

QUrl connectDocumentationAddress(AppName appName)
{
    return below(serviceAddress(Service::documentation).value_or(QUrl()),
                 "app/" + rawValue(appName).toLower() + "/docs/connect/");
}

} // namespace orvane
