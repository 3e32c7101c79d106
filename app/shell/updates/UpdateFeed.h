#pragma once

#include <QUrl>

#include <optional>

namespace orvane {

struct Release {
    QString version;
    QUrl downloadPage;
};

/// The newest release of an RSS feed whose items each have a `version` and a `link`. Nothing when
/// the feed is damaged, or has no item with a version and a link that isPublicWebAddress() allows.
std::optional<Release> newestReleaseIn(const QByteArray& feed);

/// By the numbers; with equal numbers "2.5a2" comes before "2.5b1", and that before "2.5".
bool isOlderVersion(const QString& version, const QString& other);

} // namespace orvane
