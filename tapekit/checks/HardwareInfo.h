#pragma once

#include "tapekit/checks/Check.h"

namespace orvane {

class QVTLTODrive;

/// What is known of one drive, or of one Thunderbolt enclosure that shows no drive.
struct HardwareInfo {
    static HardwareInfo ofDrive(const QVTLTODrive& drive);

    /// Whether the enclosure's driver can be chosen from its serial number.
    bool isActionableThunderboltVendor() const;
    /// The short name on the preflight screen; may be empty.
    QString hardwareInfoString() const;

    std::optional<HardwareVendor> hardwareVendor;
    std::optional<QString> productName;
    std::optional<Vendor> scsiVendor;
    std::optional<int> ltoGeneration;
    std::optional<DriveHeight> driveHeight;
    std::optional<QString> productRevision;
    std::optional<ThunderboltVendor> thunderboltVendor;
    std::optional<QString> thunderboltDeviceName;
};

using HardwareList = std::vector<HardwareInfo>;

struct HostbusAdapterInfo {
    QString presentHostbusAdapterName;
    std::optional<DownloadInfo> downloadInfo;
};

} // namespace orvane
