// The panel's drive actions: how they start, what they report, and the remedies when they fail.

#include "app/base/Alert.h"
#include "app/base/AppNotifications.h"
#include "app/base/DocumentationTopic.h"
#include "app/drives/QVLDriveTask.h"
#include "app/drives/QVLDrivesCollectionViewModel.h"
#include "app/drives/base/DriveCommands.h"
#include "engine/logs/QVLTapeManifestManager.h"
#include "engine/record/TransferErrors.h"
#include "platform/Queues.h"
#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {

namespace {

using Command = QVTLTODriveCommand;
using State = QVTLTODriveState;

tl::unexpected<Error> refusal(QVLErrorCode code, const QString& text, const QString& suggestion)
{
    Error error = programError(code, text, text);
    error.suggestion = suggestion;
    return failure(error);
}

tl::unexpected<Error> formatWhileMounted()
{
    return refusal(QVLErrorCode::FormatMountedDrive, "Can't format a mounted drive",
                   "Please unmount the drive before formatting it");
}

tl::unexpected<Error> setSyncWhileMounted()
{
    return refusal(QVLErrorCode::DriveSync, "Can't set the sync type if the drive is mounted",
                   "Please unmount the drive before setting the sync type");
}

} // namespace

void QVLDrivesCollectionViewModel::toggleDriveAction(const QVTLTODrivePtr& drive)
{
    if (drive->state() == State::NotLoaded)
        loadDrive(drive);
    else if (drive->tapeFormatCompatibility() == TapeFormatCompatibility::Incompatible)
        unloadDrive(drive);
    else if (drive->isMounted())
        unmountDrive(drive, false);
    else
        mountDrive(drive);
}

void QVLDrivesCollectionViewModel::toggleDriveLoad(const QVTLTODrivePtr& drive)
{
    if (drive->state() == State::NotLoaded)
        loadDrive(drive);
    else if (drive->isMounted())
        unmountDrive(drive, true);
    else
        unloadDrive(drive);
}

void QVLDrivesCollectionViewModel::loadDrive(const QVTLTODrivePtr& drive)
{
    if (const Task task = beginTask(drive, tr("Load")))
        m_driveManager.loadDrive(drive, completionBlock(Command::Load, drive, task));
}

void QVLDrivesCollectionViewModel::unloadDrive(const QVTLTODrivePtr& drive)
{
    if (const Task task = beginTask(drive, tr("Unload")))
        m_driveManager.unloadDrive(drive, completionBlock(Command::Unload, drive, task));
}

void QVLDrivesCollectionViewModel::mountDrive(const QVTLTODrivePtr& drive)
{
    if (const Task task = beginTask(drive, tr("Mount")))
        m_driveManager.mountDrive(drive, mountArgumentsForDrive(*drive),
                                  outputBlock(Command::Mount, task),
                                  completionBlock(Command::Mount, drive, task));
}

void QVLDrivesCollectionViewModel::unmountDrive(const QVTLTODrivePtr& drive, bool ejectAfterUnmount)
{
    if (!isVisible(drive))
        return;
    const auto eject = [=, this](bool success) {
        if (success && ejectAfterUnmount)
            unloadDrive(drive);
    };
    m_driveManager.unmountDrive(drive, completionBlock(Command::Unmount, drive, nullptr, eject));
}

void QVLDrivesCollectionViewModel::forceUnmountDrive(const QVTLTODrivePtr& drive)
{
    m_driveManager.unmountDrive(drive, {});
}

void QVLDrivesCollectionViewModel::formatDrive(const QVTLTODrivePtr& drive,
                                               const QVariantMap& arguments)
{
    if (drive->isMounted())
        return actionCompletedForCommand(Command::Format, drive, nullptr, formatWhileMounted());
    const Task task = beginTask(drive, tr("Format"));
    if (!task)
        return;

    setOtherDrivesDisableFormat(drive, true);
    const auto then = [=, this](bool success) { didFormatDrive(drive, arguments, success); };
    m_driveManager.formatDrive(drive, arguments, outputBlock(Command::Format, task),
                               completionBlock(Command::Format, drive, task, then));
}

void QVLDrivesCollectionViewModel::didFormatDrive(const QVTLTODrivePtr& drive,
                                                  const QVariantMap& arguments, bool success)
{
    setOtherDrivesDisableFormat(drive, false);
    if (!success)
        return;

    drive->updateTapeName(arguments[kQVTLTOLTFSArgumentTapeNameKey].toString(),
                          arguments[kQVTLTOLTFSArgumentTapeBarcodeKey].toString());
    // A tape that could not be stamped is still good to use.
    const auto mount = [=, this](bool) { mountDrive(drive); };
    m_driveManager.saveOrvaneAsApplicationVendorSynchronously(
        drive, completionBlock(Command::Mount, drive, nullptr, mount));
}

void QVLDrivesCollectionViewModel::setOtherDrivesDisableFormat(const QVTLTODrivePtr& drive,
                                                               bool disable)
{
    for (const QVTLTODrivePtr& other : m_visibleDrives) {
        if (other != drive)
            other->setDisableFormat(disable);
    }
}

void QVLDrivesCollectionViewModel::setSyncTypeForDrive(const QVTLTODrivePtr& drive,
                                                       const QVariantMap& arguments)
{
    if (drive->isMounted())
        return actionCompletedForCommand(Command::SetSyncType, drive, nullptr,
                                         setSyncWhileMounted());
    if (const Task task = beginTask(drive, tr("Set Sync")))
        m_driveManager.syncDrive(drive, arguments, outputBlock(Command::SetSyncType, task),
                                 completionBlock(Command::SetSyncType, drive, task));
}

void QVLDrivesCollectionViewModel::recoverInconsistentDrive(const QVTLTODrivePtr& drive)
{
    if (drive->isMounted())
        return;
    if (const Task task = beginTask(drive, tr("Repair")))
        m_driveManager.fullRecoverDrive(drive, {}, outputBlock(Command::Recover, task),
                                        completionBlock(Command::Recover, drive, task));
}

void QVLDrivesCollectionViewModel::renameDrive(const QVTLTODrivePtr& drive, const QString& name)
{
    if (const Task task = beginTask(drive, tr("Rename")))
        m_driveManager.renameDrive(drive, {{kQVTLTORenameArgumentNameKey, name}},
                                   completionBlock(Command::Rename, drive, task));
}

void QVLDrivesCollectionViewModel::createManifestForDrive(
    const QVTLTODrivePtr& drive, const std::string& manifestPath,
    const std::function<void()>& completedBlock)
{
    if (!isVisible(drive) || !drive->isMounted())
        return;
    // A manifest would take the drive's state away from a pass that is still reading the tape.
    if (!replaceState(drive, State::Mounted, State::CreatingManifest))
        return emit driveError(drive, driveBusyError());

    const auto finish = bindToMain(this, [=, this](const Result<std::string>& manifest) {
        replaceState(drive, State::CreatingManifest, State::Mounted);
        if (!manifest && isVisible(drive))
            emit driveError(drive, manifest.error());
        if (completedBlock)
            completedBlock();
    });
    runInBackground(
        [=] { finish(QVLTapeManifestManager::createManifestForDrive(*drive, manifestPath)); });
}

bool QVLDrivesCollectionViewModel::replaceState(const QVTLTODrivePtr& drive, State from, State to)
{
    const auto locked = drive->lock();
    if (drive->state() != from)
        return false;
    m_driveManager.updateDrive(drive, to);
    return true;
}

void QVLDrivesCollectionViewModel::handleModalResponse(int response, const Error& error,
                                                       const QVTLTODrivePtr& drive)
{
    if (response == kThirdButton)
        NotificationCenter::defaultCenter().post(QVLNotificationShowSupportVC,
                                                 {.errorCode = error.code, .error = error});
    if (response != kSecondButton)
        return;

    switch (remedyForError(error)) {
    case Remedy::retry:
        // While the alert waited, a request by URL may have mounted the tape.
        if (!drive->isMounted())
            toggleDriveAction(drive);
        return;
    case Remedy::repair: return recoverInconsistentDrive(drive);
    case Remedy::format: return emit formatSheetRequested(drive);
    case Remedy::readAboutDeepRecovery:
        return openOrvaneURLForTopic(DocumentationTopic::deepRecovery);
    case Remedy::none: return;
    }
}

std::shared_ptr<QVLDriveTask>
QVLDrivesCollectionViewModel::driveTaskForDrive(const QVTLTODrivePtr& drive) const
{
    const auto newest =
        std::find_if(m_driveTasks.rbegin(), m_driveTasks.rend(),
                     [&](const Task& task) { return drive && task->drive() == drive; });
    return newest != m_driveTasks.rend() ? *newest : nullptr;
}

QVLDrivesCollectionViewModel::Task
QVLDrivesCollectionViewModel::beginTask(const QVTLTODrivePtr& drive, const QString& description)
{
    if (!isVisible(drive))
        return nullptr;
    return m_driveTasks.emplace_back(std::make_shared<QVLDriveTask>(drive, description));
}

QVTLTODriveManager::OutputBlock QVLDrivesCollectionViewModel::outputBlock(Command command,
                                                                          const Task& task)
{
    // A mount's tool goes on printing long after its task has ended.
    return [self = QPointer(this), command, drive = std::weak_ptr(task->drive()),
            task = std::weak_ptr(task)](const QVTLTOCommandOutputLine& line) {
        if (self)
            self->receivedCommand(command, line, drive.lock(), task.lock());
    };
}

Completion<> QVLDrivesCollectionViewModel::completionBlock(Command command,
                                                           const QVTLTODrivePtr& drive,
                                                           const Task& task,
                                                           std::function<void(bool)> then)
{
    return [self = QPointer(this), command, drive, task = std::weak_ptr(task),
            then = std::move(then)](const Result<void>& result) {
        if (self)
            self->actionCompletedForCommand(command, drive, task.lock(), result);
        if (self && then)
            then(result.has_value());
    };
}

void QVLDrivesCollectionViewModel::receivedCommand(Command command,
                                                   const QVTLTOCommandOutputLine& line,
                                                   const QVTLTODrivePtr& drive, const Task& task)
{
    if (!drive)
        return logOutputWithoutDrive(command);

    if (const auto error = task ? errorFromLine(line, task->taskDescription()) : std::nullopt)
        task->addError(*error);
    emit commandLineOutput(drive, command, logOutputLine(line));
}

void QVLDrivesCollectionViewModel::actionCompletedForCommand(Command command,
                                                             const QVTLTODrivePtr& drive,
                                                             const Task& task,
                                                             const Result<void>& result)
{
    std::erase(m_driveTasks, task);
    if (!isVisible(drive))
        return;
    if (result)
        return emit commandLineCompletedOutput(drive, command, std::nullopt);

    const Error error =
        task ? task->errors().value(0, namingAttempt(result.error(), task->taskDescription()))
             : result.error();
    emit driveError(drive, error);
    emit commandLineCompletedOutput(drive, command, error);
}

} // namespace orvane
