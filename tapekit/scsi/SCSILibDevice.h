#pragma once

#include "tapekit/scsi/DeviceReport.h"
#include "tapekit/scsi/SCSILibInterface.h"

namespace orvane {

/// The controller's record of one drive or robot. Others get copies of it.
class SCSILibDevice {
public:
    SCSILibDevice(QString scsiUID, QString driveUID, SCSIHandle handle, int lun,
                  QVariantMap attributes);

    const QString& scsiUID() const { return m_scsiUID; }
    SCSIHandle handle() const { return m_handle; }
    int lun() const { return m_lun; }
    const QVariantMap& attributes() const { return m_attributes; }
    bool isRobot() const;
    /// The drive that the device belongs to: itself, or the drive of a library's robot.
    const QString& driveUID() const { return m_driveUID; }

    /// The last information that carried a serial number; empty until then.
    const DeviceReport& deviceInfo() const { return m_deviceInfo; }
    bool hasDeviceInfo() const { return m_deviceInfo.serialNumber.has_value(); }
    QString serialNumber() const;
    void updateWithInfo(const DeviceReport& info);

    bool shouldPoll() const { return m_shouldPoll; }
    void startPolling() { m_shouldPoll = true; }
    void stopPolling() { m_shouldPoll = false; }

    QString description() const;

private:
    QString m_scsiUID;
    QString m_driveUID;
    SCSIHandle m_handle;
    int m_lun;
    QVariantMap m_attributes;
    DeviceReport m_deviceInfo;
    bool m_shouldPoll = true;
};

} // namespace orvane
