#pragma once

#include "platform/Error.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>

namespace orvane {

/// An attribute of the cartridge's memory as the drive gave it: text for the text attributes,
/// bytes for the others.
using AttributeValue = std::variant<QString, QByteArray>;

QString textOf(const AttributeValue& value);
QByteArray bytesOf(const AttributeValue& value);

/// The write-protect parameter of the volume statistics as the drive gave it: bytes, or text when
/// the drive marks it as such. A poll report holds the number 0 instead unless a formatted tape is
/// loaded, so that only the drive's own bytes can mark a tape as protected.
using WriteProtectValue = std::variant<QByteArray, QString, int>;

/// What is known of a device and its cartridge: what one fetch gathered, or the poll report made
/// of it. Each field is an entry that a device may or may not have given; the constants of
/// SCSIDeviceInfo.h name them where they are shown. A value type, copied freely between the
/// operations' thread and the drive's.
struct DeviceReport {
    std::optional<QString> serialNumber;            ///< "SCSI Device Serial Number"
    std::optional<std::uint32_t> handle;            ///< "SCSI Device Handle", an SCSIHandle
    std::optional<int> lun;                         ///< "SCSI Device LUN"
    std::optional<SCSIDeviceState> deviceState;     ///< "Device State"
    std::optional<QString> deviceStateString;       ///< "Device State String"
    std::optional<bool> tapeLoaded;                 ///< "Tape Loaded"
    std::optional<bool> tapeSeated;                 ///< "Tape Seated"
    std::optional<bool> tapeThreaded;               ///< "Tape Threaded"
    std::optional<bool> tapePresent;                ///< "Tape Present"
    std::optional<bool> compressionEnabled;         ///< "Compression Enabled"
    std::optional<QString> senseError;              ///< "Log Sense Error"
    std::optional<QString> tapeName;                ///< "Tape Name"
    std::optional<QString> tapeBarcode;             ///< "Tape Barcode"
    std::optional<WriteProtectValue> writeProtect;  ///< "Write Protect"
    std::optional<QString> volumeSerialNumber;      ///< "Volume Serial Number"
    std::optional<QString> volumeManufacturer;      ///< "Volume Manufacturer"
    std::optional<QString> volumePersonality;       ///< "Volume Personality"
    std::optional<unsigned> testUnitReadyStatus;    ///< "Test Unit Ready Status"
    std::optional<QString> testUnitReadySenseError; ///< "Test Unit Ready Sense Error"
    std::optional<Error> taskError;                 ///< "SCSI Device Task Error"
    /// Attributes of the cartridge's memory, by identifier, shown under numberKey(identifier).
    std::map<int, AttributeValue> attributes;
    /// The drive that the device belongs to: the device itself, or the drive of a library's robot.
    /// The controller sets it on every report that it passes on; it is not shown.
    QString driveUID;

    bool operator==(const DeviceReport&) const = default;

    const AttributeValue* attribute(int identifier) const;

    /// Takes every entry that `newer` has, and keeps the others.
    void update(const DeviceReport& newer);

    /// Each entry under its key, with its value as text (bytes in hexadecimal), in the order of the
    /// keys.
    QMap<QString, QString> describedEntries() const;
};

} // namespace orvane
