#pragma once

#include "platform/Error.h"
#include "tapekit/scsi/SCSILibInterface.h"

#include <QVariantMap>

#include <cstdint>
#include <map>
#include <optional>

namespace orvane {

// Where a device's properties keep its place on the bus.
inline const QString kSCSIPropertyProtocolCharacteristics =
    QStringLiteral("Protocol Characteristics");
inline const QString kSCSIPropertyTargetIdentifier = QStringLiteral("SCSI Target Identifier");

/// A record of one device's SCSI state, passed by value. The layer keeps one for the changer that
/// appeared last.
struct SCSI_Drive {
    enum class State { NoState = 2000, Unknown, Unloaded, Unformatted, Loaded, Rewinding };

    SCSIHandle scsiHandle = 0;
    bool tapeAtBeginningOfPartition = false;
    bool tapeAtEndOfPartition = false;
    State deviceState = State::NoState;
    State oldDeviceState = State::NoState;
    bool nilAttributes = false;
    bool tapeLoaded = false;
    std::uint32_t tapePartitionNumber = 0;
    QVariantMap cfProperties;
    std::map<int, QVariantMap> logSenseDict{
        {0x11, {}}, {0x14, {}}, {0x17, {}}, {0x1B, {}}, {0x00, {}}};
    QVariantMap requestSenseDict;
    QVariantMap mamAttributesDict;
    QString deviceSerialNumber;
    std::optional<Error> error;
    std::uint64_t tapeLogicalObjectNumber = 0;
    std::uint64_t tapeLogicalFileIdentifier = 0;

    QString description() const;
    QString getDeviceStateString() const;
    int getSCSITargetIdentifier() const;
    bool deviceStateChanged() const { return deviceState != oldDeviceState; }
    void saveDeviceState() { oldDeviceState = deviceState; }
};

} // namespace orvane
