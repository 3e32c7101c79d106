#pragma once

#include "tapekit/scsi/SCSIDeviceInfo.h"
#include "tapekit/scsi/SCSILibInterface.h"

namespace orvane {

/// The controller's record of one drive or robot. Others get copies of it.
class SCSILibDevice {
public:
    SCSILibDevice(QString scsiUID, SCSIHandle handle, int lun, QVariantMap attributes);

    const QString& scsiUID() const { return m_scsiUID; }
    SCSIHandle handle() const { return m_handle; }
    int lun() const { return m_lun; }
    const QVariantMap& attributes() const { return m_attributes; }
    bool isRobot() const;

    /// The last information that carried a serial number; empty until then.
    const SCSIDeviceInfo& deviceInfo() const { return m_deviceInfo; }
    QString serialNumber() const;
    void updateWithInfo(const SCSIDeviceInfo& info);

    bool shouldPoll() const { return m_shouldPoll; }
    void startPolling() { m_shouldPoll = true; }
    void stopPolling() { m_shouldPoll = false; }

    QString description() const;

private:
    QString m_scsiUID;
    SCSIHandle m_handle;
    int m_lun;
    QVariantMap m_attributes;
    SCSIDeviceInfo m_deviceInfo;
    bool m_shouldPoll = true;
};

} // namespace orvane
