#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

QString qvl_stringByRemovingDigits(QString text);

/// Trims both ends, first of punctuation and then of spaces and tabs.
QString qvl_trimmedValue(const QString& text);

/// What follows `base` in `path`; nothing when the path does not begin with it.
std::optional<QString> relativePathToPath(const QString& path, const QString& base);

/// What follows the first `component` of `path`; the whole path when it has no such component.
QString stringByRemovingPathComponentsIncludingComponent(const QString& path,
                                                         const QString& component);

/// Compares two texts of digits and dots. Equal numbers count only when they are spelled alike.
bool qvl_versionEqualOrGreaterThan(const QString& version, const QString& other);

/// The "key = value" pairs of a line of the LTFS device list; empty when it has none.
QVariantMap dictionaryContainingLTFSDeviceInformation(const QString& line);

} // namespace orvane
