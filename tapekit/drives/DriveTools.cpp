#include "tapekit/drives/DriveTools.h"

#include "platform/Devices.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "tapekit/base/DriveErrors.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/ltfs/MountsDirectory.h"
#include "tapekit/ltfs/VolumeAttributes.h"

#include <algorithm>

#include <sys/statfs.h>

namespace orvane {

std::string mountPathForDrive(const QVTLTODrive& drive)
{
    const std::string folder = mountsPath();
    return folder.empty() ? folder : joinPath(folder, std::to_string(drive.hash()));
}

Result<void> createMountDirectoryForDrive(const QVTLTODrive& drive)
{
    const std::string path = mountPathForDrive(drive);
    // A volume there might be dead or winding, so it is not asked whether it is a folder.
    if (mountAt(path))
        return {};
    return createMountFolder(
        path, "createMountDirectoryForDrive Can't create a temporary directory for drive "
                  + drive.vendorName());
}
namespace {

using State = QVTLTODriveState;

/// The device to give a tool. Nodes are handed out anew when drives come and go, and a format on
/// the wrong one erases another tape, so sysfs has the last word over what we were told earlier.
Result<QString> verifiedDeviceOf(const QVTLTODrive& drive)
{
    const std::vector<ScsiDevice> devices = scsiDevices();
    const QString listed = drive.deviceName();
    const auto own = std::ranges::find_if(devices, [&](const ScsiDevice& device) {
        return device.type == ScsiDeviceType::TapeDrive && device.identifier == drive.scsiUID();
    });
    if (listed.isEmpty() || own == devices.end())
        return failure(driveIDError());
    return std::ranges::count(devices, listed, &ScsiDevice::node) > 0 ? own->node : listed;
}

bool needsMountPoint(QVTLTODriveCommand command)
{
    return command != QVTLTODriveCommand::Format && command != QVTLTODriveCommand::Recover;
}

State stateAfterFailure(State previous)
{
    // Formatting only waited for the command that has now failed.
    return previous == State::Formatting ? State::NotMounted : previous;
}

} // namespace

DriveTools::DriveTools(DriveControl& control, Delegate delegate)
    : m_control(control)
    , m_delegate(std::move(delegate))
{
    m_dispatch =
        m_lifetime.guard([this](Work work) { m_queue.async(m_lifetime.guard(std::move(work))); });
}

void DriveTools::startMonitoring()
{
    m_dispatch([this] {
        m_mountMonitor = std::make_unique<QVTLTOMountMonitor>(
            m_dispatch, std::bind_front(&DriveTools::volumeMounted, this),
            std::bind_front(&DriveTools::volumeUnmounted, this));
    });
}

void DriveTools::launch(QVTLTODriveCommand command, const QVTLTODrivePtr& drive,
                        const QVariantMap& arguments, QVTLTOLTFS::LineBlock output,
                        Completion<> complete)
{
    const auto previous = m_control.beginCommand(*drive, activeDriveStateForCommand(command));
    if (!previous) {
        if (previous.error() == driveIDError() && !drive->isTaken())
            m_control.update(*drive, State::NotMounted);
        return complete(failure(previous.error()));
    }

    const auto job = std::make_shared<Job>(Job{drive,
                                               {.command = command, .arguments = arguments},
                                               *previous,
                                               std::move(output),
                                               std::move(complete)});
    m_control.controller().holdDevice(drive->scsiUID(),
                                      [this, job, dispatch = m_dispatch](SCSIDeviceHold hold) {
                                          job->hold = std::move(hold);
                                          dispatch([this, job] { start(job); });
                                      });
}

void DriveTools::start(const JobPtr& job)
{
    // The unmounts of the end come through this queue too, so what starts here after the quit has
    // begun would outlive the program, and with it its tape's mount.
    if (m_delegate.isQuitting && m_delegate.isQuitting()) {
        sendLogMessage(
            QString("Drive Manager - Not starting %1 on \"%2\": Orvane is quitting")
                .arg(stringForDriveCommand(job->commandLine.command), job->drive->name()));
        return finish(job, failure(quittingError()));
    }
    if (const auto prepared = prepare(*job); !prepared)
        return finish(job, prepared);

    m_commands.push_back(job);
    job->run = std::make_shared<QVTLTOLTFS>(job->commandLine, job->drive, m_dispatch);
    job->run->launchWithOutput(job->output, [this, weak = std::weak_ptr(job)](bool success) {
        const JobPtr ended = weak.lock();
        if (success)
            return finish(ended, {});
        Error error = errorForCommand(ended->commandLine.command);
        // A mount that FUSE refused is told only by what the tool printed on the way.
        if (ended->commandLine.command == QVTLTODriveCommand::Mount && error.reason.isEmpty())
            error.reason = ended->run->failureReason();
        finish(ended, failure(error));
    });
}

Result<void> DriveTools::prepare(Job& job)
{
    const auto device = verifiedDeviceOf(*job.drive);
    if (!device)
        return failure(device.error());

    job.commandLine.device = *device;
    job.commandLine.mountPoint = mountPathForDrive(*job.drive);
    if (!needsMountPoint(job.commandLine.command))
        return {};
    return prepareMountPoint(*job.drive, job.commandLine.mountPoint);
}

Result<void> DriveTools::prepareMountPoint(const QVTLTODrive& drive, const std::string& path)
{
    // The drive's volume from before a replug may not be through yet.
    const auto earlier = m_volumes.find(path);
    if (earlier != m_volumes.end() && earlier->second->isOpen())
        return failure(driveBusyError());
    if (mountAt(path) && !unmountFuseVolume(path))
        return failure(driveBusyError());

    if (earlier != m_volumes.end())
        earlier->second->releaseMountPoint();
    // Unless the monitor has seen the mount point bare, it would take the new volume for the old.
    if (m_mountMonitor)
        m_mountMonitor->rescan();
    return createMountDirectoryForDrive(drive);
}

void DriveTools::finish(const JobPtr& job, const Result<void>& result)
{
    const QVTLTODriveCommand command = job->commandLine.command;
    const auto earlier = m_volumes.find(job->commandLine.mountPoint);
    if (result && earlier != m_volumes.end())
        earlier->second->forgetDamage(); // The tape is formatted, repaired or fit to be mounted.

    job->hold.reset();
    m_control.endCommand(*job->drive, activeDriveStateForCommand(command),
                         result ? finishedDriveStateForCommand(command)
                                : stateAfterFailure(job->previousState));
    std::erase(m_commands, job);
    job->complete(result);

    if (m_unmountsAfterMounts.empty() || mountUnderWay())
        return;
    m_patienceWithMounts.cancel();
    // After the volume of a mount that has just ended has taken its state.
    m_dispatch([this, waiting = std::exchange(m_unmountsAfterMounts, {})]() mutable {
        for (Completion<>& complete : waiting)
            unmountOpenVolumes(std::move(complete));
    });
}

namespace {

/// Names the tape after its volume when the cartridge memory gave it no name. True if it did.
bool takeNameOfVolume(QVTLTODrive& drive, const std::string& path)
{
    // An unreadable chip, or another program's format, leaves the name to the volume alone.
    const QString volume = nameOfVolume(path);
    const QString label = drive.tapeName();
    if (volume.isEmpty() || volume == label)
        return false;
    if (!label.isEmpty()) {
        sendLogMessage(QString("Drive Manager - The cartridge memory names the tape \"%1\", and "
                               "its volume \"%2\"")
                           .arg(label, volume));
        return false;
    }
    sendLogMessage(QString("Drive Manager - The cartridge memory holds no name, so the tape takes "
                           "its volume's: \"%1\"")
                       .arg(volume));
    drive.updateTapeName(volume);
    return true;
}

/// Whether a FUSE volume is mounted at `path` and has answered a request. Blocks until it does,
/// or until its server is gone.
bool answersAsFuseVolume(const std::string& path)
{
    constexpr auto fuseMagic = 0x65735546;
    struct statfs volume {};
    return ::statfs(path.c_str(), &volume) == 0 && volume.f_type == fuseMagic;
}

} // namespace

DriveTools::JobPtr DriveTools::mountJobAt(const std::string& path) const
{
    const auto found = std::ranges::find_if(m_commands, [&](const JobPtr& job) {
        return job->commandLine.mountPoint == path
               && job->commandLine.command == QVTLTODriveCommand::Mount;
    });
    return found != m_commands.end() ? *found : nullptr;
}

void DriveTools::volumeMounted(const std::string& path)
{
    const JobPtr job = mountJobAt(path);
    const QVTLTODrivePtr drive = job ? job->drive : m_delegate.driveForMountPath(path);
    if (!drive)
        return;
    // FUSE 2 mounts before it looks at the options, so a volume whose options it refuses comes
    // and goes without ever answering; its ltfs then ends, and with it the command. Once it has
    // gone, the path is the bare folder beneath, which answers for itself.
    if (job && !answersAsFuseVolume(path)) {
        sendLogMessage(QString("Drive Manager - The volume of \"%1\" went before it answered")
                           .arg(drive->name()));
        return;
    }

    // The ltfs of an earlier run has kept us from reading the cartridge's memory.
    const bool isNamedByVolume = !job && drive->volumeSerialNumber().isEmpty();
    if (isNamedByVolume)
        drive->updateTapeName(nameOfVolume(path), barcodeOfVolume(path));

    const QString argument =
        job ? job->commandLine.arguments.value(kQVTLTOLTFSArgumentVolumeNameKey).toString()
            : QString();
    const bool tookVolumeName = !isNamedByVolume && takeNameOfVolume(*drive, path);
    const QString name = argument.isEmpty() || tookVolumeName ? drive->tapeName() : argument;
    drive->mountedWithVolumeName(name, path, m_delegate.typeOfVolume(name, path));

    const auto server = job && job->commandLine.servesVolumeInForeground() ? job->run : nullptr;
    m_volumes[path] = std::make_unique<TapeVolume>(drive, server, m_control, m_dispatch,
                                                   [this, drive] { m_delegate.unmounted(drive); });
    {
        // Nobody may see the drive idle and start on it before the index pass has.
        const auto locked = drive->lock();
        if (job)
            job->run->completeWithSuccess(true);
        m_control.update(*drive, drive->type() == DriveType::Unsupported ? State::Mounted
                                                                         : State::Indexing);
    }
    m_delegate.mounted(drive);
    if (!drive->isPluggedIn())
        m_volumes[path]->abandon();
}

void DriveTools::volumeUnmounted(const std::string& path)
{
    if (const auto found = m_volumes.find(path); found != m_volumes.end())
        found->second->disappeared();
}

TapeVolume* DriveTools::openVolumeOf(const QVTLTODrivePtr& drive) const
{
    const auto found = m_volumes.find(drive->mountPath());
    return found != m_volumes.end() && found->second->isOpen() ? found->second.get() : nullptr;
}

void DriveTools::unmount(const QVTLTODrivePtr& drive, Completion<> complete)
{
    m_dispatch([this, drive, complete = std::move(complete)] {
        if (TapeVolume* volume = openVolumeOf(drive))
            volume->unmount(complete);
        else
            complete(unmountWithoutVolume(*drive));
    });
}

Result<void> DriveTools::unmountWithoutVolume(QVTLTODrive& drive)
{
    const std::string path = mountPathForDrive(drive);
    const auto locked = drive.lock();
    if (drive.isRunningCommand())
        return failure(driveBusyError());

    const auto last = m_volumes.find(path);
    if (last != m_volumes.end() && last->second->hasLeftDamageIn(drive))
        return failure(indexNotWrittenError(last->second->hasLostItsDrive()));

    drive.unmounted();
    m_control.update(drive, State::NotMounted);
    removeMountDirectory(path);
    return {};
}

void DriveTools::unmountAll(Clock::Duration patience, Completion<> complete)
{
    m_dispatch([this, patience, complete = std::move(complete)]() mutable {
        // A volume that is on its way would come after the rest have gone, and stay.
        const JobPtr mount = mountUnderWay();
        if (!mount)
            return unmountOpenVolumes(std::move(complete));
        m_unmountsAfterMounts.push_back(std::move(complete));
        if (patience <= Clock::Duration(0))
            return endMountsUnderWay("Orvane was forced to quit");

        const auto seconds = std::chrono::ceil<std::chrono::seconds>(patience).count();
        sendLogMessage(QString("Drive Manager - Waiting for the mount of \"%1\" to end before "
                               "unmounting every tape, for %2 seconds at most")
                           .arg(mount->drive->name())
                           .arg(seconds));
        m_patienceWithMounts = Clock::schedule(patience, m_dispatch, [this, seconds] {
            endMountsUnderWay(QString("it did not end within %1 seconds").arg(seconds));
        });
    });
}

/// Their tools end with a failure, and the unmounts that waited for them go on.
void DriveTools::endMountsUnderWay(const QString& why)
{
    for (const JobPtr& job : m_commands) {
        if (job->commandLine.command != QVTLTODriveCommand::Mount || !job->run)
            continue;
        sendLogMessage(QString("Drive Manager - Ending the ltfs of the mount of \"%1\", so that "
                               "Orvane can quit: %2. The tape is not mounted")
                           .arg(job->drive->name(), why));
        job->run->end();
    }
}

DriveTools::JobPtr DriveTools::mountUnderWay() const
{
    const auto found =
        std::ranges::find(m_commands, QVTLTODriveCommand::Mount,
                          [](const JobPtr& job) { return job->commandLine.command; });
    return found != m_commands.end() ? *found : nullptr;
}

void DriveTools::unmountOpenVolumes(Completion<> complete)
{
    struct Tally {
        int unanswered = 1; // The loop below has an answer of its own.
        Result<void> result;
    };
    const auto tally = std::make_shared<Tally>();
    const auto count = [tally, complete = std::move(complete)](const Result<void>& result) {
        if (!result)
            tally->result = result;
        if (--tally->unanswered == 0)
            complete(tally->result);
    };
    for (const auto& [path, volume] : m_volumes) {
        if (!volume->isOpen())
            continue;
        ++tally->unanswered;
        volume->unmount(count);
    }
    count({});
}

void DriveTools::driveRemoved(const QVTLTODrivePtr& drive)
{
    m_dispatch([this, drive] {
        if (TapeVolume* volume = openVolumeOf(drive))
            volume->abandon();
    });
}

} // namespace orvane
