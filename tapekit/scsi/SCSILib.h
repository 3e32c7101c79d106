#pragma once

#include "platform/DeviceWatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"
#include "tapekit/scsi/SCSILibInterface.h"

#include <map>

namespace orvane {

/// A device that has been examined, with what the system knows of it as its "MAM attributes".
struct SCSIDeviceAppearance {
    SCSIHandle handle = 0;
    QString uid;
    /// The drive that the device belongs to: the device itself, or the drive on a changer's target.
    QString driveUID;
    QVariantMap mamAttributes;
    int lun = kSCSIDriveLUN;
};

/// A device that has gone, with the UID and the handle that it appeared with.
struct SCSIDeviceDeparture {
    QString uid;
    SCSIHandle handle = 0;
};

/// A device that could not be examined.
struct SCSIDeviceFailure {
    Error error;
};

inline const MainThreadNotification<SCSIDeviceAppearance> kQVTLTONotificationSCSIDeviceAppeared{
    QStringLiteral("scsiDeviceAppeared")};
inline const MainThreadNotification<SCSIDeviceDeparture> kQVTLTONotificationSCSIDeviceDisappeared{
    QStringLiteral("scsiDeviceDisappeared")};
inline const MainThreadNotification<SCSIDeviceFailure> kQVTLTONotificationSCSIDeviceError{
    QStringLiteral("scsiDeviceError")};

/// In milliseconds.
inline const QString kSCSIDefaultsTimeout = QStringLiteral("SCSIDefaultsTimeout");
inline const QString kQVIDefaultsIgnoreTapeLibrary = QStringLiteral("IgnoreTapeLibrary");

/// Examines drives and changers as they arrive, and announces them and their departure by
/// notifications on the main thread, where it lives. The device controller owns it.
///
/// A device that cannot be examined is reported once and tried until it can: a tool may still hold
/// it, or udev may not have set its permissions yet.
class SCSILib {
public:
    SCSILib() = default;
    ~SCSILib();

    /// Ends the process if devices cannot be watched.
    void initializeSCSI();
    static void initVarsAndProperties();

    static QByteArray lastUsedEncoding();
    static void setLastUsedEncoding(const QByteArray& encoding);

    /// The error of the last command that failed, as the reason of a general one.
    static Error errorFromLogSense();

private:
    struct Device {
        ScsiDevice description;
        bool isAnnounced = false;
        bool hasFailed = false;
        DelayedWork nextTest = {};
    };

    void deviceAppeared(const ScsiDevice& description);
    void deviceDisappeared(const ScsiDevice& description);
    void test(SCSIHandle handle);
    void testEnded(SCSIHandle handle, const Result<bool>& isRemovable);

    DeviceWatcher m_watcher;
    std::map<SCSIHandle, Device> m_devices;
    SerialQueue m_testQueue{"SCSI inquiry"};
};

/// Ends the process on SIGINT.
void signalHandler(int signal);

QString SCSIDeviceStringFromState(SCSIDeviceState state);

} // namespace orvane
