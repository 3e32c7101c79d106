#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where the outside services are. All are settings and empty by default; no address, no request.

namespace orvane {

enum class Service {
    updates,
    manifests,
    downloads,
    documentation,
    productPage,
    mail,
    crashReports,
    connect,
    connectWeb,
    connectWebStaging,
    connectWebDevelopment,
};

/// The setting that holds the service's address.
QString serviceSettingKey(Service service);

/// Nothing when no address is set, or one that isPermittedAddress() refuses.
std::optional<QUrl> serviceAddress(Service service);

/// HTTPS, or HTTP to this machine.
bool isPermittedAddress(const QUrl& address);

/// HTTPS to a host elsewhere: neither this computer nor its local network, by address or by name.
/// For addresses that others hand us to open.
bool isPublicWebAddress(const QUrl& address);

/// `address` with `path` added to its own path.
QUrl appendingPath(QUrl address, const QString& path);

/// Where support mail goes; may be empty.
QString supportEmail();

/// The mail service's key; may be empty. Never log or show it.
QString mailServiceKey();

/// The connect web application that the setting "ConnectURL" chooses: a channel's, or its own text.
QString QVIConnectWebAddress();

} // namespace orvane
