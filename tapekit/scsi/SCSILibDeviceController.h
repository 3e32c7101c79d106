#pragma once

#include "platform/NotificationCenter.h"
#include "tapekit/scsi/DeviceReport.h"
#include "tapekit/scsi/MAMAttributeType.h"
#include "tapekit/scsi/SCSILibDevice.h"
#include "tapekit/scsi/SCSILibraryElement.h"
#include "tapekit/scsi/SCSIOperationQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane {

class SCSILib;
struct SCSIDeviceAppearance;
enum class SCSIFetchType;

/// The one way to the drives and library robots: it keeps their registry, polls each of them once
/// a second and runs every SCSI operation, one at a time. Devices are named by their SCSI UID.
///
/// The drive manager makes and destroys it on the main thread; all else may be called on any
/// thread. Reports and completions run on the operations' thread, so they may ask for another
/// operation but never wait for one. Every request completes exactly once: with an error if it is
/// cancelled (the device left, the controller ends), and with an error at once, on the caller's
/// thread, if the device is not registered.
class SCSILibDeviceController {
public:
    /// Each report names in `driveUID` the drive that it concerns.
    using DeviceInfoReceived = std::function<void(const QString& scsiUID, const DeviceReport&)>;

    /// Starts to look for devices and to poll them. Devices are registered from the event loop,
    /// so no report comes before the caller has returned to it.
    explicit SCSILibDeviceController(DeviceInfoReceived deviceInfoReceived);
    /// Cancels what is left and waits for the command in flight.
    ~SCSILibDeviceController();

    static QString stringForDeviceState(SCSIDeviceState state);

    std::optional<SCSILibDevice> deviceWithSCSIUID(const QString& scsiUID) const;
    std::optional<SCSILibDevice> deviceWithSerialNumber(const QString& serialNumber) const;
    bool containsDriveWithSerial(const QString& serialNumber) const;
    bool containsDevices() const;
    QList<DeviceReport> deviceInfos() const;

    /// Those entries of the LTFS device list that have a "Device Name" and whose "Serial Number" is
    /// a registered drive's, each with that drive's "SCSI Device UID" added.
    QList<QVariantMap>
    matchedSCSIDeviceListForDeviceListInfos(const QList<QVariantMap>& infos) const;

    void startPollingDeviceWithSCSIUID(const QString& scsiUID);
    void stopPollingDeviceWithSCSIUID(const QString& scsiUID);
    void startPollingAllDevices();
    void stopPollingAllDevices();
    bool isPollingCancelled() const;

    /// Frees a drive for an LTFS tool. Polling of it stops now, and `onFree` is called once the
    /// operations already asked of it are over: before this returns if there are none, otherwise
    /// on the operations' thread. Keep the hold until the tool has exited. The drive need not be
    /// registered, and holds are independent of stopPollingDeviceWithSCSIUID().
    void holdDevice(const QString& scsiUID, std::function<void(SCSIDeviceHold)> onFree);
    /// The same for a tool that looks at every drive. It waits only for polls, not for a load or a
    /// move, which can take minutes.
    void holdAllDevices(std::function<void(SCSIDeviceHold)> onFree);

    void updateDeviceWithID(const QString& scsiUID, MAMAttributeType type, const QString& value,
                            Completion<> completion);
    void loadDeviceWithID(const QString& scsiUID, Completion<> completion);
    void unloadDeviceWithID(const QString& scsiUID, Completion<> completion);
    /// The result has the kORVClarivo… keys.
    void performClarivoAnalysisOnDeviceWithID(const QString& scsiUID,
                                              const QString& volumeSerialNumber,
                                              Completion<QVariantMap> completion);
    void fetchVolumeAttributesForDeviceWithID(const QString& scsiUID,
                                              Completion<DeviceReport> onReceived);

    void fetchLibraryElementList(const QString& robotUID,
                                 Completion<SCSILibraryElementList> onReceived);
    void moveLibraryElement(const QString& robotUID, int fromAddress, int toAddress,
                            Completion<> completion);

    void fetchInfo(SCSIFetchType type, const QString& scsiUID, Completion<DeviceReport> onReceived);
    void cancelOperationWithHandle(SCSIHandle handle);

private:
    void deviceAppeared(const SCSIDeviceAppearance& appearance);
    void removeDevice(const QString& scsiUID);
    void changeDevice(const QString& scsiUID, const std::function<void(SCSILibDevice&)>& change);
    std::vector<SCSILibDevice> devices() const;

    void fetchMAMInfoPeriodicallyForAllDevices();
    void poll(const SCSILibDevice& device);
    void fetchInitialInfo(const SCSILibDevice& device);
    void addPoll(const SCSILibDevice& device, SCSIFetchType type,
                 std::function<void(DeviceReport)> report);

    template <typename Operation, typename T, typename... Arguments>
    void request(const QString& scsiUID, const Error& ifUnknown, Completion<T> completion,
                 Arguments... arguments);

    const DeviceInfoReceived m_deviceInfoReceived;
    mutable std::mutex m_mutex;
    std::vector<SCSILibDevice> m_devices;
    std::atomic<bool> m_cancelPolling = false;
    std::unique_ptr<SCSILib> m_scsiLib;
    SCSIOperationQueue m_queue;
    SerialQueue m_devicePollingQueue{"SCSI polling"};
    DelayedWork m_nextPass; ///< Belongs to the polling queue.
    std::vector<NotificationCenter::Token> m_observers;
};

} // namespace orvane
