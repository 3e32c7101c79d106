#pragma once

#include "platform/Clock.h"
#include "platform/DeviceWatcher.h"
#include "tapekit/base/DriveErrors.h"
#include "tapekit/base/DriveNotifications.h"
#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {

inline const QString kQVTLTODeviceVendorNameGeneric = "Generic LTO";
inline const QString kQVTLTODeviceVendorNameFenmark = "Fenmark";
inline const QString kQVTLTODeviceVendorNameTarnby = "Tarnby";

/// Makes a drive for every tape device that appears, and complains about a known enclosure that
/// shows none. The drive manager owns it; it lives, and calls its blocks, on the main thread.
class QVTLTODeviceMonitor {
public:
    using DeviceErrorBlock = std::function<void(DriveErrorCode code, const DeviceErrorInfo& info)>;

    /// Reports the drives that are present before it returns. All three blocks are needed.
    void startMonitoringWithDriveAdded(QVTLTODrive::Block driveAdded,
                                       QVTLTODrive::Block driveRemoved,
                                       DeviceErrorBlock deviceError);

    /// The vendor of most enclosures, as of when there were at least as many of them as drives.
    const QString& chiefVendorName() const { return m_chiefVendorName; }
    static QStringList knownVendors();

    void startPeriodicSCSIDeviceCheck();
    void stopPeriodicSCSIDeviceCheck();

private:
    void driveAppeared(const ScsiDevice& device);
    void driveDisappeared(const ScsiDevice& device);
    void enclosureAppeared(const ThunderboltEnclosure& enclosure);
    void enclosureDisappeared(const ThunderboltEnclosure& enclosure);
    QVTLTODrive::Identity identityOf(const ScsiDevice& device) const;
    void findChiefVendor();
    void scheduleCheck(int checksLeft);

    QVTLTODrive::Block m_driveAddedBlock;
    QVTLTODrive::Block m_driveRemovedBlock;
    DeviceErrorBlock m_deviceErrorBlock;
    std::map<QString, QVTLTODrivePtr> m_drivesByNode;
    std::vector<ThunderboltEnclosure> m_thunderboltDevices;
    QString m_chiefVendorName = kQVTLTODeviceVendorNameGeneric;
    DelayedWork m_deviceCheck;
    DeviceWatcher m_watcher;
};

} // namespace orvane
