#include "platform/Services.h"

#include "platform/UserDefaults.h"

#include <QHostAddress>

namespace orvane {

QString serviceSettingKey(Service service)
{
    switch (service) {
    case Service::updates: return "UpdateServiceAddress";
    case Service::manifests: return "ManifestServiceAddress";
    case Service::downloads: return "DownloadServiceAddress";
    case Service::documentation: return "DocumentationAddress";
    case Service::productPage: return "ProductPageAddress";
    case Service::mail: return "MailServiceAddress";
    case Service::crashReports: return "CrashServiceAddress";
    case Service::connect: return "ConnectServiceAddress";
    case Service::connectWeb: return "ConnectWebAddress";
    case Service::connectWebStaging: return "ConnectStagingWebAddress";
    case Service::connectWebDevelopment: return "ConnectDevelopmentWebAddress";
    }
    return {};
}

std::optional<QUrl> serviceAddress(Service service)
{
    const QUrl address(UserDefaults::standard().stringForKey(serviceSettingKey(service)).trimmed());
    return isPermittedAddress(address) ? std::optional(address) : std::nullopt;
}

bool isPermittedAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const bool isLocal = address.host() == "localhost" || QHostAddress(address.host()).isLoopback();
    return address.scheme() == "https" || (address.scheme() == "http" && isLocal);
}

QUrl appendingPath(QUrl address, const QString& path)
{
    QString base = address.path();
    if (base.endsWith('/'))
        base.chop(1);
    address.setPath(base + (path.startsWith('/') ? path : '/' + path), QUrl::DecodedMode);
    return address;
}

QString supportEmail()
{
    return UserDefaults::standard().stringForKey("SupportEmailAddress");
}

QString mailServiceKey()
{
    return UserDefaults::standard().stringForKey("MailServiceKey");
}

QString QVIConnectWebAddress()
{
    const auto addressOf = [](Service service) {
        return serviceAddress(service).value_or(QUrl()).toString();
    };
    const QString setting = UserDefaults::standard().stringForKey("ConnectURL");
    const QString channel = setting.toLower();
    if (channel.isEmpty() || channel == "release")
        return addressOf(Service::connectWeb);
    if (channel == "beta")
        return addressOf(Service::connectWebStaging);
    if (channel == "alpha")
        return addressOf(Service::connectWebDevelopment);
    return setting;
}

} // namespace orvane
