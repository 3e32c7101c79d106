#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <vector>

namespace orvane {

/// Where a SCSI device is attached: the kernel's host:channel:target:lun.
struct ScsiAddress {
    int host = 0;
    int channel = 0;
    int target = 0;
    std::uint64_t lun = 0;

    bool isOnSameTarget(const ScsiAddress& other) const;
    // NOLINTNEXTLINE(modernize-use-nullptr): the check sees a literal 0 in the defaulted body.
    auto operator<=>(const ScsiAddress&) const = default;
};

/// The values are SCSI's peripheral device types.
enum class ScsiDeviceType { TapeDrive = 1, MediumChanger = 8 };

/// What sysfs knows of a tape drive or a changer. All texts are trimmed.
struct ScsiDevice {
    ScsiDeviceType type = ScsiDeviceType::TapeDrive;
    QString node; ///< "/dev/sg3", below the system root.
    ScsiAddress address;
    QString vendor;
    QString model;
    QString revision;
    QString serialNumber; ///< Empty if the device has none.
    QString portAddress;  ///< The SAS or Fibre Channel address in hexadecimal, or empty.
    /// scsiDeviceIdentifier() of the drive. A changer has that of the drive on its target, and
    /// none when there is no such drive.
    QString identifier;

    bool operator==(const ScsiDevice&) const = default;
};

/// A device on the Thunderbolt bus.
struct ThunderboltEnclosure {
    QString vendorName;
    QString deviceName;
    QString uniqueId;
    bool authorized = true; ///< False while it waits for the user's approval.

    bool operator==(const ThunderboltEnclosure&) const = default;
};

/// Lower-case hexadecimal digits that name a drive across runs and replugging: its SAS or Fibre
/// Channel address, else the bytes of its serial number. Never empty.
QString scsiDeviceIdentifier(const ScsiDevice& device);

/// The tape drives and changers that have a generic node, in the order of their addresses.
/// No device is opened, so those that are in use or off limits are listed too.
std::vector<ScsiDevice> scsiDevices();

std::vector<ThunderboltEnclosure> thunderboltEnclosures();

/// The trimmed content of a sysfs attribute file; empty if it cannot be read.
QString readSysfsAttribute(const QString& path);

} // namespace orvane
