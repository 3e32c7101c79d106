#include "tapekit/scsi/SCSILibDevice.h"

#include <utility>

namespace orvane {

SCSILibDevice::SCSILibDevice(QString scsiUID, SCSIHandle handle, int lun, QVariantMap attributes)
    : m_scsiUID(std::move(scsiUID))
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
    return m_deviceInfo.value(kSCSIDeviceInfoKeySerialNumber).toString();
}

void SCSILibDevice::updateWithInfo(const SCSIDeviceInfo& info)
{
    if (info.contains(kSCSIDeviceInfoKeySerialNumber))
        m_deviceInfo = info;
}

QString SCSILibDevice::description() const
{
    return QString("SCSILibDevice handle:%1 SCSIUID:%2 serial:%3")
        .arg(QString::number(m_handle), m_scsiUID, serialNumber());
}

} // namespace orvane
