#include "tapekit/scsi/SCSILibDeviceController.h"

#include "platform/Log.h"
#include "tapekit/scsi/PollReport.h"
#include "tapekit/scsi/SCSILib.h"
#include "tapekit/scsi/SCSILibClarivoAnalysisOperation.h"
#include "tapekit/scsi/SCSILibFetchDeviceInfoOperation.h"
#include "tapekit/scsi/SCSILibMoveLibraryElementOperation.h"
#include "tapekit/scsi/SCSILibReadLibraryElementsOperation.h"
#include "tapekit/scsi/SCSILibTapeLoadOperation.h"
#include "tapekit/scsi/SCSILibWriteAttributeOperation.h"

#include <algorithm>

namespace orvane {
namespace {

using LoadType = SCSILibTapeLoadOperation::Type;

constexpr auto kPollingInterval = 1s;

Error unknownDeviceError(const QString& scsiUID)
{
    return errorWithCode(SCSIErrorCode::UnknownDevice,
                         QObject::tr("SCSI Device %1 Not Found").arg(scsiUID));
}

void logDeviceError(const SCSIDeviceFailure& failure)
{
    sendLogMessage("SCSI Device error: " + failure.error.description);
}

template <typename Property>
std::optional<SCSILibDevice> findDevice(const std::vector<SCSILibDevice>& devices,
                                        const QString& value, Property property)
{
    const auto device = std::ranges::find(devices, value, property);
    if (value.isEmpty() || device == devices.end())
        return std::nullopt;
    return *device;
}

} // namespace

template <typename Operation, typename T, typename... Arguments>
void SCSILibDeviceController::request(const QString& scsiUID, const Error& ifUnknown,
                                      Completion<T> completion, Arguments... arguments)
{
    if (!completion)
        completion = [](const Result<T>&) {};
    if (const auto device = deviceWithSCSIUID(scsiUID))
        m_queue.add(scsiUID, std::make_unique<Operation>(device->handle(), arguments...,
                                                         std::move(completion)));
    else
        completion(failure(ifUnknown));
}

SCSILibDeviceController::SCSILibDeviceController(DeviceInfoReceived deviceInfoReceived)
    : m_deviceInfoReceived(std::move(deviceInfoReceived))
    , m_scsiLib(std::make_unique<SCSILib>())
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(
        kQVTLTONotificationSCSIDeviceAppeared,
        [this](const SCSIDeviceAppearance& appearance) { deviceAppeared(appearance); }));
    m_observers.push_back(center.observe(
        kQVTLTONotificationSCSIDeviceDisappeared,
        [this](const SCSIDeviceDeparture& departure) { removeDevice(departure.uid); }));
    m_observers.push_back(center.observe(kQVTLTONotificationSCSIDeviceError, logDeviceError));
    m_scsiLib->initializeSCSI();
    startPollingAllDevices();
}

SCSILibDeviceController::~SCSILibDeviceController()
{
    m_observers.clear();
    stopPollingAllDevices();
    m_queue.stop();
    m_devicePollingQueue.sync([this] { m_nextPass.cancel(); });
}

QString SCSILibDeviceController::stringForDeviceState(SCSIDeviceState state)
{
    return orvane::stringForDeviceState(state);
}

std::optional<SCSILibDevice>
SCSILibDeviceController::deviceWithSCSIUID(const QString& scsiUID) const
{
    return findDevice(devices(), scsiUID, &SCSILibDevice::scsiUID);
}

std::optional<SCSILibDevice>
SCSILibDeviceController::deviceWithSerialNumber(const QString& serialNumber) const
{
    return findDevice(devices(), serialNumber, &SCSILibDevice::serialNumber);
}

bool SCSILibDeviceController::containsDriveWithSerial(const QString& serialNumber) const
{
    return deviceWithSerialNumber(serialNumber).has_value();
}

bool SCSILibDeviceController::containsDevices() const
{
    return !devices().empty();
}

QList<DeviceReport> SCSILibDeviceController::deviceInfos() const
{
    QList<DeviceReport> infos;
    for (const SCSILibDevice& device : devices()) {
        if (device.hasDeviceInfo())
            infos << device.deviceInfo();
    }
    return infos;
}

QList<QVariantMap> SCSILibDeviceController::matchedSCSIDeviceListForDeviceListInfos(
    const QList<QVariantMap>& infos) const
{
    QList<QVariantMap> matched;
    for (const QVariantMap& info : infos) {
        const auto device = deviceWithSerialNumber(info.value("Serial Number").toString());
        if (!device || !info.contains("Device Name"))
            continue;
        matched << info;
        matched.last()[kSCSIDeviceInfoKeyUID] = device->scsiUID();
    }
    return matched;
}

void SCSILibDeviceController::startPollingDeviceWithSCSIUID(const QString& scsiUID)
{
    changeDevice(scsiUID, &SCSILibDevice::startPolling);
}

void SCSILibDeviceController::stopPollingDeviceWithSCSIUID(const QString& scsiUID)
{
    changeDevice(scsiUID, &SCSILibDevice::stopPolling);
}

void SCSILibDeviceController::startPollingAllDevices()
{
    m_cancelPolling = false;
    m_devicePollingQueue.async([this] { fetchMAMInfoPeriodicallyForAllDevices(); });
}

void SCSILibDeviceController::stopPollingAllDevices()
{
    m_cancelPolling = true;
}

bool SCSILibDeviceController::isPollingCancelled() const
{
    return m_cancelPolling;
}

void SCSILibDeviceController::holdDevice(const QString& scsiUID,
                                         std::function<void(SCSIDeviceHold)> onFree)
{
    m_queue.hold(scsiUID, std::move(onFree));
}

void SCSILibDeviceController::holdAllDevices(std::function<void(SCSIDeviceHold)> onFree)
{
    m_queue.hold({}, std::move(onFree));
}

void SCSILibDeviceController::updateDeviceWithID(const QString& scsiUID, MAMAttributeType type,
                                                 const QString& value, Completion<> completion)
{
    request<SCSILibWriteAttributeOperation>(scsiUID, unknownDeviceError(scsiUID),
                                            std::move(completion), type, value);
}

void SCSILibDeviceController::loadDeviceWithID(const QString& scsiUID, Completion<> completion)
{
    request<SCSILibTapeLoadOperation>(scsiUID,
                                      SCSILibTapeLoadOperation::errorForType(LoadType::Load),
                                      std::move(completion), LoadType::Load);
}

void SCSILibDeviceController::unloadDeviceWithID(const QString& scsiUID, Completion<> completion)
{
    request<SCSILibTapeLoadOperation>(scsiUID,
                                      SCSILibTapeLoadOperation::errorForType(LoadType::Unload),
                                      std::move(completion), LoadType::Unload);
}

void SCSILibDeviceController::performClarivoAnalysisOnDeviceWithID(
    const QString& scsiUID, const QString& volumeSerialNumber, Completion<QVariantMap> completion)
{
    request<SCSILibClarivoAnalysisOperation>(scsiUID, unknownDeviceError(scsiUID),
                                             std::move(completion), volumeSerialNumber);
}

void SCSILibDeviceController::fetchVolumeAttributesForDeviceWithID(
    const QString& scsiUID, Completion<DeviceReport> onReceived)
{
    fetchInfo(SCSIFetchType::VolumeAttributes, scsiUID, std::move(onReceived));
}

void SCSILibDeviceController::fetchInfo(SCSIFetchType type, const QString& scsiUID,
                                        Completion<DeviceReport> onReceived)
{
    request<SCSILibFetchDeviceInfoOperation>(scsiUID, unknownDeviceError(scsiUID),
                                             std::move(onReceived), type);
}

void SCSILibDeviceController::fetchLibraryElementList(const QString& robotUID,
                                                      Completion<SCSILibraryElementList> onReceived)
{
    request<SCSILibReadLibraryElementsOperation>(robotUID, unknownDeviceError(robotUID),
                                                 std::move(onReceived));
}

void SCSILibDeviceController::moveLibraryElement(const QString& robotUID, int fromAddress,
                                                 int toAddress, Completion<> completion)
{
    request<SCSILibMoveLibraryElementOperation>(robotUID, unknownDeviceError(robotUID),
                                                std::move(completion),
                                                QList<int>{fromAddress, toAddress});
}

void SCSILibDeviceController::cancelOperationWithHandle(SCSIHandle handle)
{
    m_queue.cancel(handle);
}

void SCSILibDeviceController::deviceAppeared(const SCSIDeviceAppearance& appearance)
{
    const SCSILibDevice device(appearance.uid, appearance.driveUID, appearance.handle,
                               appearance.lun, appearance.mamAttributes);
    removeDevice(device.scsiUID());
    {
        const std::lock_guard lock(m_mutex);
        m_devices.push_back(device);
    }
    fetchInitialInfo(device);
}

void SCSILibDeviceController::removeDevice(const QString& scsiUID)
{
    const std::lock_guard lock(m_mutex);
    const auto device = std::ranges::find(m_devices, scsiUID, &SCSILibDevice::scsiUID);
    if (device == m_devices.end())
        return;
    cancelOperationWithHandle(device->handle());
    m_devices.erase(device);
}

void SCSILibDeviceController::changeDevice(const QString& scsiUID,
                                           const std::function<void(SCSILibDevice&)>& change)
{
    const std::lock_guard lock(m_mutex);
    const auto device = std::ranges::find(m_devices, scsiUID, &SCSILibDevice::scsiUID);
    if (device != m_devices.end())
        change(*device);
}

std::vector<SCSILibDevice> SCSILibDeviceController::devices() const
{
    const std::lock_guard lock(m_mutex);
    return m_devices;
}

void SCSILibDeviceController::fetchMAMInfoPeriodicallyForAllDevices()
{
    if (m_cancelPolling)
        return;
    for (const SCSILibDevice& device : devices()) {
        if (device.shouldPoll() && !m_queue.contains(device.handle()))
            poll(device);
    }
    m_nextPass = m_devicePollingQueue.asyncAfter(
        kPollingInterval, [this] { fetchMAMInfoPeriodicallyForAllDevices(); });
}

void SCSILibDeviceController::poll(const SCSILibDevice& device)
{
    // A drive that was just switched on answers its first command with UNIT ATTENTION.
    if (!device.isRobot() && !device.hasDeviceInfo())
        fetchInitialInfo(device);

    const auto type = device.isRobot() ? SCSIFetchType::RobotPoll : SCSIFetchType::DrivePoll;
    addPoll(device, type, [this, device](const DeviceReport& fetched) {
        DeviceReport report = transformReceivedMAMInfo(fetched, device.lun());
        report.driveUID = device.driveUID();
        m_deviceInfoReceived(device.scsiUID(), report);
    });
}

void SCSILibDeviceController::fetchInitialInfo(const SCSILibDevice& device)
{
    addPoll(device, SCSIFetchType::Initial,
            [this, scsiUID = device.scsiUID(), driveUID = device.driveUID()](DeviceReport info) {
                info.driveUID = driveUID;
                changeDevice(scsiUID, [&](SCSILibDevice& record) { record.updateWithInfo(info); });
                m_deviceInfoReceived(scsiUID, info);
            });
}

void SCSILibDeviceController::addPoll(const SCSILibDevice& device, SCSIFetchType type,
                                      std::function<void(DeviceReport)> report)
{
    const auto received = [report = std::move(report)](const Result<DeviceReport>& info) {
        if (info)
            report(*info);
    };
    m_queue.addPoll(device.scsiUID(), std::make_unique<SCSILibFetchDeviceInfoOperation>(
                                          device.handle(), type, received));
}

} // namespace orvane
