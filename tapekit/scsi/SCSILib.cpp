#include "tapekit/scsi/SCSILib.h"

#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Queues.h"
#include "platform/UserDefaults.h"
#include "tapekit/scsi/DriveCommands.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILibState.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace orvane {
namespace {

constexpr auto kRetestInterval = 1s;

bool isHandled(int signal)
{
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_DFL;
}

bool isChanger(const ScsiDevice& device)
{
    return device.type == ScsiDeviceType::MediumChanger;
}

QString scsiUID(const ScsiDevice& device)
{
    return isChanger(device) ? device.identifier + kSCSILibraryTapeRobotIdentifier
                             : device.identifier;
}

QVariantMap propertiesOf(const ScsiDevice& device)
{
    const QVariantMap protocol{
        {"Unique SCSI Port Identifier", device.portAddress},
        {kSCSIPropertyTargetIdentifier, device.address.target},
        {"SCSI Logical Unit Number", static_cast<quint64>(device.address.lun)}};
    return {{"Device Node", device.node},
            {"Vendor Identification", device.vendor},
            {"Product Identification", device.model},
            {"Product Revision Level", device.revision},
            {kSCSIPropertyProtocolCharacteristics, protocol}};
}

void announce(SCSIHandle handle, const ScsiDevice& device)
{
    if (isChanger(device))
        LockedSCSILibState()->currentRobot =
            SCSI_Drive{.scsiHandle = handle, .cfProperties = propertiesOf(device)};
    NotificationCenter::defaultCenter().post(
        kQVTLTONotificationSCSIDeviceAppeared,
        {.handle = handle,
         .uid = scsiUID(device),
         .driveUID = device.identifier,
         .mamAttributes = propertiesOf(device),
         .lun = isChanger(device) ? kSCSIRobotLUN : kSCSIDriveLUN});
}

} // namespace

SCSILib::~SCSILib()
{
    for (const auto& [handle, device] : m_devices)
        releaseSCSIHandle(handle);
}

void SCSILib::initializeSCSI()
{
    // A program that handles the signal itself has tapes to unmount first.
    if (!isHandled(SIGINT) && std::signal(SIGINT, signalHandler) == SIG_ERR)
        std::puts("Could not establish new signal handler");
    initVarsAndProperties();

    QObject::connect(&m_watcher, &DeviceWatcher::scsiDeviceAdded,
                     [this](const ScsiDevice& device) { deviceAppeared(device); });
    QObject::connect(&m_watcher, &DeviceWatcher::scsiDeviceRemoved,
                     [this](const ScsiDevice& device) { deviceDisappeared(device); });
    if (const auto started = m_watcher.start(); !started) {
        std::fprintf(stderr, "ERR: Couldn't watch for SCSI devices (%s)\n",
                     qUtf8Printable(started.error().toString()));
        std::_Exit(EXIT_FAILURE); // other threads still use what exit() would destroy
    }
}

void SCSILib::initVarsAndProperties()
{
    const UserDefaults& defaults = UserDefaults::standard();
    const auto timeout =
        defaults.isStored(kSCSIDefaultsTimeout)
            ? std::chrono::milliseconds(defaults.integerForKey(kSCSIDefaultsTimeout))
            : kSCSITaskTimeoutDuration;
    LockedSCSILibState()->commandTimeout = timeout;
}

QByteArray SCSILib::lastUsedEncoding()
{
    return LockedSCSILibState()->lastUsedEncoding;
}

void SCSILib::setLastUsedEncoding(const QByteArray& encoding)
{
    LockedSCSILibState()->lastUsedEncoding = encoding;
}

Error SCSILib::errorFromLogSense()
{
    return {.domain = "SCSILibErrorDomain",
            .code = static_cast<int>(SCSIErrorCode::CommandError),
            .description = QObject::tr("SCSI Command Error"),
            .reason = LockedSCSILibState()->currentError.value_or(Error()).description};
}

void SCSILib::deviceAppeared(const ScsiDevice& description)
{
    if (isChanger(description)
        && UserDefaults::standard().boolForKey(kQVIDefaultsIgnoreTapeLibrary))
        return;
    if (description.identifier.isEmpty()) {
        sendLogMessage(QString("Ignoring the changer %1: there is no drive on its SCSI target")
                           .arg(description.node));
        return;
    }
    const SCSIHandle handle = createSCSIHandle(description.node);
    m_devices.emplace(handle, Device{description});
    test(handle);
}

void SCSILib::deviceDisappeared(const ScsiDevice& description)
{
    const auto entry = std::ranges::find(m_devices, description,
                                         [](const auto& pair) { return pair.second.description; });
    if (entry == m_devices.end())
        return;
    const SCSIHandle handle = entry->first;
    const bool wasAnnounced = entry->second.isAnnounced;
    m_devices.erase(entry);
    releaseSCSIHandle(handle);
    if (wasAnnounced) {
        NotificationCenter::defaultCenter().post(kQVTLTONotificationSCSIDeviceDisappeared,
                                                 {.uid = scsiUID(description), .handle = handle});
    }
}

void SCSILib::test(SCSIHandle handle)
{
    const auto ended = bindToMain(&m_watcher, [this, handle](const Result<bool>& isRemovable) {
        testEnded(handle, isRemovable);
    });
    m_testQueue.async([handle, ended] { ended(TestDeviceForRemovableMedia(handle)); });
}

void SCSILib::testEnded(SCSIHandle handle, const Result<bool>& isRemovable)
{
    const auto entry = m_devices.find(handle);
    if (entry == m_devices.end())
        return;
    Device& device = entry->second;

    if (!isRemovable) {
        device.nextTest = runOnMainAfter(kRetestInterval, [this, handle] { test(handle); });
        if (!std::exchange(device.hasFailed, true)) {
            NotificationCenter::defaultCenter().post(kQVTLTONotificationSCSIDeviceError,
                                                     {.error = isRemovable.error()});
        }
    } else if (*isRemovable || isChanger(device.description)) {
        device.isAnnounced = true;
        announce(handle, device.description);
    }
}

void signalHandler(int)
{
    constexpr std::string_view message = "\nInterrupted\n";
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, message.data(), message.size());
    std::_Exit(EXIT_SUCCESS);
}

QString SCSIDeviceStringFromState(SCSIDeviceState state)
{
    static const QStringList descriptions{
        "SCSI Device State No State",
        "SCSI Device State Unknown",
        "SCSI Device State Medium Not Present",
        "SCSI Device State Unloaded",
        "SCSI Device State Unformatted",
        "SCSI Device State Loaded",
        "SCSI Device Stae Not Ready (Test Unit Ready Sense Error)",
        "SCSI Device State Rewinding",
    };
    return descriptions.value(static_cast<int>(state), descriptions.first());
}

} // namespace orvane
