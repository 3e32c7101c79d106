#pragma once

#include "tapekit/ltfs/Vendors.h"

#include <vector>

class QJsonObject;

namespace orvane {

struct DriveVariationItem {
    qint64 drive_generation = 0;
    QString latest_firmware_version;
    DriveHeight drive_height{};

    bool operator==(const DriveVariationItem&) const = default;
};

struct DriveVendor {
    QString vendor_name;
    std::vector<DriveVariationItem> drive_variations;

    bool operator==(const DriveVendor&) const = default;
};

/// The firmware manifest: the latest revision for each kind of drive. Members are named as the
/// document's keys.
struct FirmwareVersions {
    static constexpr auto kPath = "/external/orvane/firmwareversion_driveheight";
    static constexpr auto kCacheFileName = "firmwareVersions.json";

    static FirmwareVersions fallback();
    /// Nothing unless every entry is there and of the right kind.
    static std::optional<FirmwareVersions> fromJson(const QJsonObject& object);

    bool operator==(const FirmwareVersions&) const = default;

    std::vector<DriveVendor> drive_vendors;
    std::vector<QString> firmware_exceptions; ///< Revisions that never need an update.
};

} // namespace orvane
