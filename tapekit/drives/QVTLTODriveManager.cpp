// The registry of drives, and what keeps it in step with the devices.

#include "tapekit/drives/QVTLTODriveManager.h"

#include "tapekit/catalog/QVLCatalogManager.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/drives/DriveTools.h"
#include "tapekit/drives/QVTLTODeviceMonitor.h"
#include "tapekit/ltfs/LTFSDefaults.h"
#include "tapekit/ltfs/MountsDirectory.h"
#include "tapekit/ltfs/QVTLTFSRequest.h"

#include <QUuid>

#include <tuple>

namespace orvane {
namespace {

void postDeviceError(DriveErrorCode code, const DeviceErrorInfo& info)
{
    const DeviceError error{
        .errorCode = static_cast<int>(code),
        .errorDomain = kQVTLTOKitErrorDomainName,
        .errorInfo = info,
    };
    runOnMain([error] {
        NotificationCenter::defaultCenter().post(kQVTLTOKitDeviceErrorNotificationName, error);
    });
}

void sendTapeDiagnosticsToConsole(const DeviceReport& report)
{
    if (!UserDefaults::standard().boolForKey(kQVTLTODefaultsLogTapeDiagnostics))
        return;
    for (const auto& [key, value] : report.describedEntries().asKeyValueRange())
        sendLogMessage(QString("MAM Read: %1: %2").arg(key, value));
}

QString newToken()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

QVTLTODriveManager::QVTLTODriveManager()
    : m_control(std::make_unique<DriveControl>())
    , m_ltfsRequest(std::make_unique<QVTLTFSRequest>())
{
    const auto typeOfVolume = [this](const QString& name, const std::string& path) {
        const auto driveType = blocks().driveTypeForTapeType;
        return driveType ? driveType(typeForMountName(name, path)) : DriveType::LTFS;
    };
    m_tools = std::make_unique<DriveTools>(
        *m_control,
        DriveTools::Delegate{
            .driveForMountPath = std::bind_front(&QVTLTODriveManager::driveForMountPath, this),
            .typeOfVolume = typeOfVolume,
            .mounted = m_lifetime.guard(std::bind_front(&QVTLTODriveManager::driveMounted, this)),
            .unmounted =
                [this](const QVTLTODrivePtr& drive) { callOnMain(&Blocks::unmounted, drive); },
            .isQuitting = [this] { return m_isQuitting.load(); },
        });

    // Each tile says what its tape's catalogue lacks, whichever write changed it.
    m_catalogs.setStateObserver(
        [this](const std::string& path, const catalog::CatalogState& state) {
            for (const QVTLTODrivePtr& drive : drives()) {
                if (QVLCatalogManager::catalogPathForTape(drive->tapeIdentity()) == path)
                    drive->setCatalogState(state);
            }
        });
    std::ignore = createMountsDirectory(); // it logs; each mount makes its folder again, or fails
    m_deviceListObserver =
        NotificationCenter::defaultCenter().observe(kQVLNotificationLTFSRequestDeviceList, [this] {
            runOnMain(m_lifetime.guard([this] { requestLTFSDeviceList(); }));
        });
}

QVTLTODriveManager::~QVTLTODriveManager()
{
    m_ending.request_stop();
    m_lifetime.end();
}

void QVTLTODriveManager::startMonitoring()
{
    if (m_deviceMonitor)
        return;
    m_control->start(
        m_lifetime.guard(std::bind_front(&QVTLTODriveManager::updateDriveWithSCSIUID, this)));
    m_deviceMonitor = std::make_unique<QVTLTODeviceMonitor>();
    m_deviceMonitor->startMonitoringWithDriveAdded(
        std::bind_front(&QVTLTODriveManager::driveAdded, this),
        std::bind_front(&QVTLTODriveManager::driveRemoved, this), postDeviceError);
    m_tools->startMonitoring();
}

QVTLTODriveManager::Drives QVTLTODriveManager::drives() const
{
    const std::scoped_lock lock(m_mutex);
    return m_drives;
}

QVTLTODrivePtr QVTLTODriveManager::driveWithSCSIUID(const QString& scsiUID) const
{
    const Drives found = drivesWithSCSIUIDs({scsiUID});
    return found.empty() ? nullptr : found.front();
}

QVTLTODriveManager::Drives QVTLTODriveManager::drivesWithSCSIUIDs(const QStringList& scsiUIDs) const
{
    Drives found = drives();
    std::erase_if(
        found, [&](const QVTLTODrivePtr& drive) { return !scsiUIDs.contains(drive->scsiUID()); });
    return found;
}

QVTLTODriveManager::Drives QVTLTODriveManager::candidateDrivesForTransferType(int type) const
{
    Drives found = drives();
    std::erase_if(found, [type](const QVTLTODrivePtr& drive) {
        return !drive->isAvailableForTransferType(type);
    });
    return found;
}

void QVTLTODriveManager::updateDrive(const QVTLTODrivePtr& drive, QVTLTODriveState state)
{
    const auto locked = drive->lock();
    const bool isVolumeGone = !drive->hasVolume() || drive->state() == QVTLTODriveState::Unmounting;
    if (!isVolumeGone || !traitsOfDriveState(state).mounted)
        m_control->update(*drive, state);
}

QString QVTLTODriveManager::addDriveAddedBlock(DriveBlock block)
{
    const std::scoped_lock lock(m_mutex);
    return m_blocks.added.emplace(newToken(), std::move(block)).first->first;
}

QString QVTLTODriveManager::addDriveRemovedBlock(DriveBlock block)
{
    const std::scoped_lock lock(m_mutex);
    return m_blocks.removed.emplace(newToken(), std::move(block)).first->first;
}

void QVTLTODriveManager::removeDriveAddedBlock(const QString& token)
{
    const std::scoped_lock lock(m_mutex);
    m_blocks.added.erase(token);
}

void QVTLTODriveManager::removeDriveRemovedBlock(const QString& token)
{
    const std::scoped_lock lock(m_mutex);
    m_blocks.removed.erase(token);
}

QVTLTODriveManager::Blocks QVTLTODriveManager::blocks() const
{
    const std::scoped_lock lock(m_mutex);
    return m_blocks;
}

void QVTLTODriveManager::driveAdded(const QVTLTODrivePtr& drive)
{
    std::ignore = createMountDirectoryForDrive(*drive); // it logs; a mount tries again, or fails
    drive->setActivityBlock(
        m_lifetime.guard(std::bind_front(&QVTLTODriveManager::driveActivityChanged, this)));
    {
        const std::scoped_lock lock(m_mutex);
        m_drives.push_back(drive);
    }
    const auto follow = m_lifetime.guard([this, weak = std::weak_ptr(drive)] {
        if (const auto followed = weak.lock())
            followCatalogState(followed);
    });
    QObject::connect(drive.get(), &QVTLTODrive::nameChanged, follow);
    QObject::connect(drive.get(), &QVTLTODrive::barcodeChanged, follow);
    followCatalogState(drive);
    announceDrive(&Blocks::added, drive);
}

/// The state of the catalogue of the tape in the drive, read once the catalogues are recovered,
/// which may take a while at start-up: off the caller's thread.
void QVTLTODriveManager::followCatalogState(const QVTLTODrivePtr& drive)
{
    runInBackground(m_lifetime.guard([this, weak = std::weak_ptr(drive)] {
        const auto drive = weak.lock();
        if (!drive)
            return;
        const catalog::TapeIdentity tape = drive->tapeIdentity();
        const catalog::CatalogState state = tape.name.isEmpty() && tape.barcode.isEmpty()
                                                ? catalog::CatalogState()
                                                : m_catalogs.forTape(tape).state();
        // An answer for a tape that has since gone is none.
        if (drive->tapeIdentity() == tape)
            drive->setCatalogState(state);
    }));
}

void QVTLTODriveManager::driveRemoved(const QVTLTODrivePtr& drive)
{
    drive->setActivityBlock(nullptr);
    driveActivityChanged(drive->hash(), false);
    {
        const std::scoped_lock lock(m_mutex);
        std::erase(m_drives, drive);
    }
    m_tools->driveRemoved(drive);
    announceDrive(&Blocks::removed, drive);
}

void QVTLTODriveManager::announceDrive(std::map<QString, DriveBlock> Blocks::*slot,
                                       const QVTLTODrivePtr& drive)
{
    const auto observers = blocks().*slot;
    for (const auto& [token, block] : observers) {
        // One observer may have removed another.
        if (block && (blocks().*slot).contains(token))
            block(drive);
    }

    // A list that is under way tells of the devices as they were.
    m_ltfsRequest->cancel();
    requestLTFSDeviceList();
}

void QVTLTODriveManager::driveActivityChanged(quint64 hash, bool active)
{
    const std::scoped_lock lock(m_mutex);
    const bool wasIdle = m_activeDrives.empty();
    if (active)
        m_activeDrives.insert(hash);
    else
        m_activeDrives.erase(hash);
    if (wasIdle != m_activeDrives.empty())
        callOnMain(&Blocks::activityToggle, wasIdle);
}

void QVTLTODriveManager::updateDriveWithSCSIUID(const QString& /*scsiUID*/,
                                                const DeviceReport& report)
{
    const QVTLTODrivePtr drive = driveWithSCSIUID(report.driveUID);
    if (!drive)
        return;

    const bool isFreshTape = drive->checkFreshTape(report);
    drive->updateSCSIDeviceInfo(report);
    if (!isFreshTape)
        return;
    if (drive->isInLibrary())
        updateLibraryElementsOnDrive(drive);
    sendTapeDiagnosticsToConsole(report);
}

void QVTLTODriveManager::updateLibraryElementsOnDrive(const QVTLTODrivePtr& drive)
{
    // This runs inside a SCSI operation, so it cannot wait for the list. Nor is the drive made
    // Busy, which would end in Undetermined and so in another fresh tape.
    const auto apply = [this, drive, serial = drive->volumeSerialNumber()](
                           const Result<SCSILibraryElementList>& elements) {
        if (!elements) {
            sendLogMessage("Error Reading Drive sticker Barcode: " + elements.error().description);
            return drive->setNeedToCheckFreshTape(true);
        }
        const auto element = driveLibraryElementFromArray(*drive, *elements);
        if (element && serial == drive->volumeSerialNumber())
            drive->updateLibraryVolumeTag(element->value(kSCSILibraryElementVolumeTag).toString());
    };
    m_control->controller().fetchLibraryElementList(
        drive->scsiUID() + kSCSILibraryTapeRobotIdentifier, m_lifetime.guard(apply));
}

void QVTLTODriveManager::requestLTFSDeviceList()
{
    const auto isVendorHP = blocks().isVendorHP;
    if (drives().empty() || (isVendorHP && isVendorHP()))
        return;

    // The tool leaves out a drive that a poll has open.
    m_control->controller().holdAllDevices(onMain(std::function([this](SCSIDeviceHold hold) {
        m_ltfsRequest->sendDeviceListRequestWithCompletion(
            std::bind_front(&QVTLTODriveManager::matchDrivesWithSCSIDeviceListInfos, this));
        m_ltfsRequest->keepDuringRun(std::move(hold));
    })));
}

QVTLTODrivePtr QVTLTODriveManager::driveForListedDevice(const QVariantMap& info) const
{
    const auto matched = m_control->controller().matchedSCSIDeviceListForDeviceListInfos({info});
    if (!matched.isEmpty())
        return driveWithSCSIUID(matched.front()[kSCSIDeviceInfoKeyUID].toString());

    // The controller knows a serial number only once the drive has answered; sysfs had it at once.
    const QString serial = info[kLTFSDeviceSerialNumberKey].toString();
    const Drives all = drives();
    const auto found = std::ranges::find(all, serial, &QVTLTODrive::deviceSerialNumber);
    return serial.isEmpty() || found == all.end() ? nullptr : *found;
}

void QVTLTODriveManager::matchDrivesWithSCSIDeviceListInfos(const QList<QVariantMap>& infos)
{
    for (const QVariantMap& info : infos) {
        const QVTLTODrivePtr drive = driveForListedDevice(info);
        // The device's address follows its node: "/dev/sg3 (0.0.1.0)".
        const QString node = info[kLTFSDeviceNameKey].toString().section(u' ', 0, 0);
        if (!drive || node.isEmpty())
            continue;
        drive->setDeviceName(node);
        drive->setDeviceSerialNumber(info[kLTFSDeviceSerialNumberKey].toString());
        sendLogMessage(QString("Matched Drive with UID:%1 serial:%2 Device Name:%3")
                           .arg(drive->scsiUID(), drive->deviceSerialNumber(), node));
    }
}

} // namespace orvane
