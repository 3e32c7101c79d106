#pragma once

#include <QString>

#include <chrono>

namespace orvane {

/// The key of an attribute or a log parameter in a dictionary.
inline QString numberKey(int number)
{
    return QString::number(number);
}

// What the device notifications carry, and the keys under which the entries of a DeviceReport are
// shown.
inline const QString kSCSIDeviceInfoKeyUID = QStringLiteral("SCSI Device UID");
inline const QString kSCSIDeviceInfoKeySerialNumber = QStringLiteral("SCSI Device Serial Number");
inline const QString kSCSIDeviceInfoKeyHandle = QStringLiteral("SCSI Device Handle");
inline const QString kSCSIDeviceInfoKeyMAMAttributes = QStringLiteral("SCSI MAM Attributes");
inline const QString kSCSIDeviceInfoKeyLUN = QStringLiteral("SCSI Device LUN");
inline const QString kSCSIDeviceInfoKeyDeviceState = QStringLiteral("Device State");
inline const QString kSCSIDeviceInfoKeyDeviceStateString = QStringLiteral("Device State String");
inline const QString kSCSIDeviceInfoKeyTapeLoaded = QStringLiteral("Tape Loaded");
inline const QString kSCSIDeviceInfoKeyTapeSeated = QStringLiteral("Tape Seated");
inline const QString kSCSIDeviceInfoKeyTapeThreaded = QStringLiteral("Tape Threaded");
inline const QString kSCSIDeviceInfoKeyTapePresent = QStringLiteral("Tape Present");
inline const QString kSCSIDeviceInfoKeyCompressionEnabled = QStringLiteral("Compression Enabled");
inline const QString kSCSIDeviceInfoKeySenseError = QStringLiteral("Log Sense Error");
inline const QString kSCSIDeviceInfoKeyTapeName = QStringLiteral("Tape Name");
inline const QString kSCSIDeviceInfoKeyTapeBarcode = QStringLiteral("Tape Barcode");
inline const QString kSCSIDeviceInfoKeyWriteProtect = QStringLiteral("Write Protect");
inline const QString kSCSIVolumeInfoKeySerialNumber = QStringLiteral("Volume Serial Number");
inline const QString kSCSIVolumeInfoKeyManufacturer = QStringLiteral("Volume Manufacturer");
inline const QString kSCSIVolumeInfoKeyPersonality = QStringLiteral("Volume Personality");
inline const QString kSCSIDeviceTestUnitReadyStatus = QStringLiteral("Test Unit Ready Status");
inline const QString kSCSIDeviceTestUnitReadySenseError =
    QStringLiteral("Test Unit Ready Sense Error");
inline const QString kSCSIDeviceSCSITaskError = QStringLiteral("SCSI Device Task Error");
inline const QString kSCSIDeviceInfoKeyCartridgeGenType = QStringLiteral("CartridgeGenType");
inline const QString kSCSIDeviceInfoKeyTapeDirPartitions = QStringLiteral("TapeDirPartitions");
inline const QString kSCSIDeviceInfoKeyResponseCode = QStringLiteral("ReponseCode");

inline const QString kSCSIDeviceTestUnitReadySenseErrorDeviceNotReady =
    QStringLiteral("LOGICAL UNIT IS IN PROCESS OF BECOMING READY");

/// A library's robot is known by its drive's identifier with this suffix.
inline const QString kSCSILibraryTapeRobotIdentifier = QStringLiteral("_LUN1");

/// The "SCSI Device LUN" of every drive and every robot, wherever they really are.
inline constexpr int kSCSIDriveLUN = 0;
inline constexpr int kSCSIRobotLUN = 1;

/// The "Device State" of a poll report.
enum class SCSIDeviceState {
    NoState = 0,
    Unknown = 1,
    NoTape = 2,
    Unloaded = 3,
    Unformatted = 4,
    Loaded = 5,
    NotReady = 6,
    Rewinding = 7,
};

inline constexpr std::chrono::seconds kSCSIDeviceUpdateInterval{5};
inline constexpr std::chrono::seconds kSCSIDeviceMAMWriteInterval{3};
inline constexpr std::chrono::seconds kSCSIDeviceUnloadInterval{3};
inline constexpr std::chrono::seconds kSCSIDeviceLibraryMoveUpdateInterval{5};
inline constexpr std::chrono::seconds kSCSIDeviceLibraryUpdateInterval{5};
inline constexpr std::chrono::seconds kSCSIDeviceClarivoUpdateInterval{5};
inline constexpr int kSCSIDeviceLibraryMoveUpdateMaxRetries = 4;

} // namespace orvane
