#include "tapekit/scsi/SCSILibDevice.h"

#include <utility>

namespace orvane {

SCSILibDevice::SCSILibDevice(QString scsiUID, QString driveUID, SCSIHandle handle, int lun,
                             QVariantMap attributes)
    : m_scsiUID(std::move(scsiUID))
    , m_driveUID(std::move(driveUID))
    , m_handle(handle)
    , m_lun(lun)
    , m_attributes(std::move(attributes))
{}

bool SCSILibDevice::isRobot() const
{
    return m_scsiUID.endsWith(kSCSILibraryTapeRobotIdentifier);
}

QString SCSILibDevice::serialNumber() const
{
    return m_deviceInfo.serialNumber.value_or(QString());
}

void SCSILibDevice::updateWithInfo(const DeviceReport& info)
{
    if (info.serialNumber)
        m_deviceInfo = info;
}

QString SCSILibDevice::description() const
{
    return QString("SCSILibDevice handle:%1 SCSIUID:%2 serial:%3")
        .arg(QString::number(m_handle), m_scsiUID, serialNumber());
}

} // namespace orvane
