#include "platform/Services.h"

#include "platform/UserDefaults.h"

#include <QHostAddress>
#include <QStringList>

#include <algorithm>
#include <array>

namespace orvane {

namespace {

/// A name without a dot is found through the local network's own search domains.
bool isLocalName(const QString& host)
{
    static const QStringList kLocalDomains{".localhost", ".local", ".home.arpa", ".internal"};
    return !host.contains('.') || std::ranges::any_of(kLocalDomains, [&](const QString& domain) {
        return ('.' + host).endsWith(domain);
    });
}

bool isLocalIpAddress(QHostAddress ip)
{
    bool isMappedIPv4 = false;
    if (const quint32 ipv4 = ip.toIPv4Address(&isMappedIPv4); isMappedIPv4)
        ip = QHostAddress(ipv4);
    // Qt counts the networks of RFC 1918 and the unique local addresses as global.
    static const std::array<std::pair<QHostAddress, int>, 5> kLocalNetworks{{
        QHostAddress::parseSubnet("0.0.0.0/8"),
        QHostAddress::parseSubnet("10.0.0.0/8"),
        QHostAddress::parseSubnet("100.64.0.0/10"),
        QHostAddress::parseSubnet("172.16.0.0/12"),
        QHostAddress::parseSubnet("192.168.0.0/16"),
    }};
    return !ip.isGlobal() || ip.isUniqueLocalUnicast() || ip.isMulticast() || ip.isBroadcast()
           || std::ranges::any_of(kLocalNetworks,
                                  [&](const auto& network) { return ip.isInSubnet(network); });
}

} // namespace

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

bool isPublicWebAddress(const QUrl& address)
{
    if (!address.isValid() || address.scheme() != "https" || address.host().isEmpty())
        return false;
    QString host = address.host().toLower();
    if (host.endsWith('.'))
        host.chop(1);
    const QHostAddress ip(host);
    return ip.isNull() ? !isLocalName(host) : !isLocalIpAddress(ip);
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
