#pragma once

#include "platform/Expected.h"

#include <QString>

#include <compare>
#include <optional>

class QJsonValue;

namespace orvane {

inline constexpr qint64 kOldestFuseMajorVersion = 3;

/// A dotted version number such as "2.4.5.0". Missing places count as zeros: 4.4 equals 4.4.0.
class Version {
public:
    enum class Error { invalidString };

    /// Succeeds when everything between the dots is a decimal integer.
    static tl::expected<Version, Error> fromString(const QString& value);
    static tl::expected<Version, Error> fromJson(const QJsonValue& value);

    /// A version written in the source code, taken unchecked.
    static Version literal(QString value);

    const QString& value() const { return m_value; }
    const QString& description() const { return m_value; }
    qint64 numberOfIntegers() const;

    bool isMajorVersion(qint64 major) const;
    bool isMajorVersionLessThan(qint64 major) const;

    /// Whether a FUSE layer of this version is too old, given the oldest major version that works.
    bool updateRequired(qint64 oldestFuseMajorVersion = kOldestFuseMajorVersion) const;

    std::weak_ordering operator<=>(const Version& other) const;
    bool operator==(const Version& other) const;

private:
    explicit Version(QString value);

    qint64 majorNumber() const;

    QString m_value;
};

std::optional<Version> versionIfValid(const QString& value);

} // namespace orvane
