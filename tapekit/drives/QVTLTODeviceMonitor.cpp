#include "tapekit/drives/QVTLTODeviceMonitor.h"

#include "platform/Log.h"
#include "platform/Queues.h"
#include "tapekit/ltfs/StringAdditions.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr auto kDeviceCheckInterval = 6s;
constexpr int kDeviceCheckCount = 5;

} // namespace

void QVTLTODeviceMonitor::startMonitoringWithDriveAdded(QVTLTODrive::Block driveAdded,
                                                        QVTLTODrive::Block driveRemoved,
                                                        DeviceErrorBlock deviceError)
{
    m_driveAddedBlock = std::move(driveAdded);
    m_driveRemovedBlock = std::move(driveRemoved);
    m_deviceErrorBlock = std::move(deviceError);

    const auto follow = [this](auto signal, auto handler) {
        QObject::connect(&m_watcher, signal, &m_watcher,
                         [this, handler](const auto& device) { (this->*handler)(device); });
    };
    follow(&DeviceWatcher::enclosureAdded, &QVTLTODeviceMonitor::enclosureAppeared);
    follow(&DeviceWatcher::enclosureRemoved, &QVTLTODeviceMonitor::enclosureDisappeared);
    follow(&DeviceWatcher::scsiDeviceAdded, &QVTLTODeviceMonitor::driveAppeared);
    follow(&DeviceWatcher::scsiDeviceRemoved, &QVTLTODeviceMonitor::driveDisappeared);

    if (const auto started = m_watcher.start(); !started)
        systemLog("QVTLTODeviceMonitor can't watch for drives: " + started.error().toString());
}

QStringList QVTLTODeviceMonitor::knownVendors()
{
    return {kQVTLTODeviceVendorNameFenmark, kQVTLTODeviceVendorNameTarnby};
}

void QVTLTODeviceMonitor::driveAppeared(const ScsiDevice& device)
{
    if (device.type != ScsiDeviceType::TapeDrive)
        return;
    if (device.portAddress.isEmpty())
        sendLogMessage("SCSI UID not found. Using GUID: " + device.identifier);

    const QVTLTODrivePtr drive = QVTLTODrive::create(identityOf(device));
    drive->setDeviceName(device.node);
    drive->setDeviceSerialNumber(device.serialNumber);
    m_drivesByNode[device.node] = drive;
    findChiefVendor();
    m_driveAddedBlock(drive);
}

void QVTLTODeviceMonitor::driveDisappeared(const ScsiDevice& device)
{
    const auto entry = m_drivesByNode.extract(device.node);
    if (!entry)
        return;

    // The node may soon be another drive's.
    entry.mapped()->setDeviceName({});
    findChiefVendor();
    if (m_drivesByNode.empty() && !m_thunderboltDevices.empty())
        startPeriodicSCSIDeviceCheck();
    m_driveRemovedBlock(entry.mapped());
}

void QVTLTODeviceMonitor::enclosureAppeared(const ThunderboltEnclosure& enclosure)
{
    if (!knownVendors().contains(enclosure.vendorName))
        return;
    m_thunderboltDevices.push_back(enclosure);
    findChiefVendor();
    startPeriodicSCSIDeviceCheck();
}

void QVTLTODeviceMonitor::enclosureDisappeared(const ThunderboltEnclosure& enclosure)
{
    if (std::erase(m_thunderboltDevices, enclosure) == 0)
        return;
    findChiefVendor();
    if (m_thunderboltDevices.empty())
        stopPeriodicSCSIDeviceCheck();
}

QVTLTODrive::Identity QVTLTODeviceMonitor::identityOf(const ScsiDevice& device) const
{
    QVTLTODrive::Identity identity{
        .guid = device.identifier.toUtf8(),
        .vendorName = device.vendor,
        .productName = device.model,
        .productRevision = device.revision,
        .productID = device.model,
        .scsiVendorName = device.vendor,
        .scsiUID = device.identifier,
    };
    if (!m_thunderboltDevices.empty()) {
        const ThunderboltEnclosure& enclosure = m_thunderboltDevices.back();
        identity.vendorName = enclosure.vendorName;
        identity.productName = qvl_stringByRemovingDigits(enclosure.deviceName);
    }
    return identity;
}

void QVTLTODeviceMonitor::findChiefVendor()
{
    QString best = kQVTLTODeviceVendorNameGeneric;
    std::ptrdiff_t bestCount = 0;
    for (const QString& vendor : knownVendors()) {
        const auto count =
            std::ranges::count(m_thunderboltDevices, vendor, &ThunderboltEnclosure::vendorName);
        if (count > bestCount) {
            best = vendor;
            bestCount = count;
        }
    }
    if (bestCount >= std::ssize(m_drivesByNode))
        m_chiefVendorName = best;
}

void QVTLTODeviceMonitor::startPeriodicSCSIDeviceCheck()
{
    scheduleCheck(kDeviceCheckCount);
}

void QVTLTODeviceMonitor::stopPeriodicSCSIDeviceCheck()
{
    m_deviceCheck.cancel();
}

void QVTLTODeviceMonitor::scheduleCheck(int checksLeft)
{
    m_deviceCheck = runOnMainAfter(kDeviceCheckInterval, [this, checksLeft] {
        if (!m_drivesByNode.empty())
            return;
        if (checksLeft > 1)
            return scheduleCheck(checksLeft - 1);
        const QString text = QObject::tr("%1 device  issue detected").arg(m_chiefVendorName);
        m_deviceErrorBlock(DriveErrorCode::EnclosureWithoutDrive, {.description = text});
    });
}

} // namespace orvane
