#include "platform/Services.h"

#include "platform/UserDefaults.h"

#include <QHostAddress>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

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

/// The IPv4 address that an IPv6 address carries: mapped or compatible (in either spelling),
/// translated, or through NAT64 or 6to4.
std::optional<QHostAddress> embeddedIPv4(const QHostAddress& ip)
{
    if (ip.protocol() != QAbstractSocket::IPv6Protocol)
        return std::nullopt;
    const Q_IPV6ADDR address = ip.toIPv6Address();
    const std::span<const quint8, 16> bytes(address.c);
    const auto ipv4At = [&](std::size_t offset) {
        return QHostAddress(qFromBigEndian<quint32>(bytes.subspan(offset, 4).data()));
    };
    const auto startsWith = [&](std::initializer_list<quint8> prefix) {
        return std::ranges::equal(prefix, bytes.first(prefix.size()));
    };
    if (startsWith({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) // ::a.b.c.d and ::ffff:a.b.c.d
        return bytes[10] == bytes[11] && (bytes[10] == 0 || bytes[10] == 0xff)
                   ? std::optional(ipv4At(12))
                   : std::nullopt;
    if (startsWith({0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0})) // ::ffff:0:a.b.c.d
        return ipv4At(12);
    if (startsWith({0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0})) // 64:ff9b::a.b.c.d
        return ipv4At(12);
    if (startsWith({0x20, 0x02})) // 2002:AABB:CCDD::
        return ipv4At(2);
    return std::nullopt;
}

bool isLocalIpAddress(QHostAddress ip)
{
    if (const auto ipv4 = embeddedIPv4(ip))
        ip = *ipv4;
    // Qt counts the networks of RFC 1918, the unique local addresses and the ranges for tests,
    // documentation and protocols as global.
    static const std::array<std::pair<QHostAddress, int>, 15> kLocalNetworks{{
        QHostAddress::parseSubnet("0.0.0.0/8"),
        QHostAddress::parseSubnet("10.0.0.0/8"),
        QHostAddress::parseSubnet("100.64.0.0/10"),
        QHostAddress::parseSubnet("172.16.0.0/12"),
        QHostAddress::parseSubnet("192.0.0.0/24"),
        QHostAddress::parseSubnet("192.0.2.0/24"),
        QHostAddress::parseSubnet("192.168.0.0/16"),
        QHostAddress::parseSubnet("198.18.0.0/15"),
        QHostAddress::parseSubnet("198.51.100.0/24"),
        QHostAddress::parseSubnet("203.0.113.0/24"),
        QHostAddress::parseSubnet("64:ff9b:1::/48"),
        QHostAddress::parseSubnet("100::/64"),
        QHostAddress::parseSubnet("2001::/23"),
        QHostAddress::parseSubnet("2001:db8::/32"),
        QHostAddress::parseSubnet("fec0::/10"),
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
