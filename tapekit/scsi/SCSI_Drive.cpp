#include "tapekit/scsi/SCSI_Drive.h"

#include "platform/Log.h"

namespace orvane {

QString SCSI_Drive::description() const
{
    return "SCSI_Drive: " + deviceSerialNumber;
}

QString SCSI_Drive::getDeviceStateString() const
{
    static const QStringList names{"NoState",     "Unknown", "Unloaded",
                                   "Unformatted", "Loaded",  "Rewinding"};
    return names.value(static_cast<int>(deviceState) - static_cast<int>(State::NoState),
                       names.first());
}

int SCSI_Drive::getSCSITargetIdentifier() const
{
    const QVariantMap protocol = cfProperties.value(kSCSIPropertyProtocolCharacteristics).toMap();
    const int target = protocol.value(kSCSIPropertyTargetIdentifier).toInt();
    systemLog(QString("   got getSCSITargetIdentifier %1").arg(target));
    return target;
}

} // namespace orvane
