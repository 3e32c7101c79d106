#include "app/flows/transfers/QVLTransfersViewModel.h"

#include "app/base/AppNotifications.h"
#include "app/drives/base/DriveCommands.h"
#include "engine/QVLTransferArrayController.h"
#include "engine/QVLTransferController.h"
#include "engine/record/QVLFolder.h"
#include "engine/record/SpannedArchive.h"
#include "platform/Queues.h"
#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {
using Command = QVTLTODriveCommand;

QVLTransfersViewModel::QVLTransfersViewModel(QVLType type, QVTLTODriveManager& driveManager)
    : QVLFlowItemViewModel(type)
    , m_driveManager(driveManager)
    , m_transferArrayController(std::make_unique<QVLTransferArrayController>(type, driveManager))
{
    using List = QVLTransferArrayController;
    const List* list = m_transferArrayController.get();
    connect(list, &List::updatedContent, this, &QVLTransfersViewModel::updatedContent);
    connect(list, &List::removedContent, this, &QVLTransfersViewModel::removedContent);
    connect(list, &List::transferActivityChanged, this, [this](bool hasStarted) {
        postActivityStatus(hasStarted);
        bindToMain(this, [this] { reportIfIdle(); })();
    });
}

QVLTransfersViewModel::~QVLTransfersViewModel()
{
    m_transferArrayController->disconnect(this);
}

const std::vector<std::shared_ptr<QVLTransferController>>&
QVLTransfersViewModel::transferControllers() const
{
    return m_transferArrayController->transferControllers();
}

bool QVLTransfersViewModel::isActive() const
{
    return m_transferArrayController->isActive();
}

void QVLTransfersViewModel::generateTransferForSourceFolder(
    const std::shared_ptr<QVLFolder>& source, const std::shared_ptr<QVLFolder>& destination,
    bool shouldStart)
{
    if (!isMainThread()) {
        return bindToMain(this, [=, this] {
            generateTransferForSourceFolder(source, destination, shouldStart);
        })();
    }

    // Only the list's own transfers ask, and it waits for them when it goes.
    QVLTransferArrayController& list = *m_transferArrayController;
    source->setIsSpanningPossible(
        [&list] { return list.type() == QVLType::Archive && list.unfinishedTransfersCount() < 2; });
    auto transfer = list.transferControllerWithSourceFolder(
        source, destination, [this](const QVITransferInfo& info) { requestNextTape(info); });
    // The parts of an archive end one after the other, and only the last tells how it ended.
    connect(transfer.get(), &QVLTransferController::finished, this, [this, part = transfer.get()] {
        if (part->spanningPart())
            emit spanningEnded();
    });
    list.addTransferController(std::move(transfer));
    if (shouldStart)
        list.startAnyNewOperationsAndUpdateExistingOperationsAndDrives();
}

void QVLTransfersViewModel::removeTransferController(const QVLTransferController* controller)
{
    m_transferArrayController->removeTransferController(controller);
}

void QVLTransfersViewModel::cancelTransfersWithPath(const std::string& path)
{
    m_transferArrayController->cancelTransferWithPath(path);
}

void QVLTransfersViewModel::cancelAllTransfers(std::function<void()> whenIdle)
{
    for (const auto& controller : std::vector(transferControllers())) {
        if (!controller->isFinished())
            controller->endForQuit();
    }
    if (whenIdle)
        m_idleBlocks.push_back(std::move(whenIdle));
    reportIfIdle();
}

void QVLTransfersViewModel::reportIfIdle()
{
    if (isActive())
        return;
    for (auto& block : std::exchange(m_idleBlocks, {}))
        runOnMain(std::move(block));
}

void QVLTransfersViewModel::requestNextTape(const QVITransferInfo& transfer)
{
    if (!transfer.isArchive())
        return;
    const Drive& drive = transfer.drive();
    const SpanningInfo info{
        .sourceFolder = transfer.sourceFolder(),
        .drive = drive,
        .isDriveInTapeLibrary = drive->isInLibrary(),
        .driveManager = m_driveManager,
        .volumeIconPath = drive->desktopIconPath(),
        .syncTime = kQVTLTOLTFSDefaultSyncTime,
    };
    // Once the part has ended altogether, since the answer may start the next one.
    bindToMain(this, [this, info] { emit transferCompletedSpanningPart(info); })();
}

void QVLTransfersViewModel::continueSpanningTransferWithInfo(const SpanningInfo& info)
{
    const std::shared_ptr<QVLFolder>& source = info.sourceFolder;
    const auto destination = std::make_shared<QVLDriveFolder>(info.drive);
    // In plain names. An empty path is the root, whatever was last picked on this tape.
    destination->replaceRootFileItemSelectionWithNewPath(source->transferSize().relativePath());
    generateTransferForSourceFolder(source, destination);
}

void QVLTransfersViewModel::cancelSpanningTransfer(const SpanningInfo& info)
{
    const QVLTransferSize& size = info.sourceFolder->transferSize();
    size.spannedArchive()->end(SpannedArchive::Outcome::Incomplete, size.partNumber());
    m_transferArrayController->cancelSpanningTransfers();
    emit spanningEnded();
}

void QVLTransfersViewModel::performActionForCommandWithInfo(const SpanningInfo& info,
                                                            QVariantMap request)
{
    const Drive& drive = info.drive;
    if (!drive)
        return;
    request.insert(info.arguments());
    switch (const auto command = Command{request.value(kQVTLTOLTFSCommandTypeKey).toInt()}) {
    case Command::Mount:
        return m_driveManager.mountDrive(drive, mountArgumentsForDrive(*drive, request),
                                         outputBlock(drive, command),
                                         completionBlock(drive, command));
    case Command::Format:
        return m_driveManager.formatDrive(drive, request, outputBlock(drive, command),
                                          completionBlock(drive, command));
    case Command::Unmount: return unmountDrive(drive);
    default: return;
    }
}

QVariantMap QVLTransfersViewModel::mountArgumentsForDrive(const QVTLTODrive& drive,
                                                          const QVariantMap& spanningArguments)
{
    QVariantMap arguments = orvane::mountArgumentsForDrive(drive);
    if (const auto override = arguments.constFind(kQVTLTOLTFSOverrideMountCommandArguments);
        override != arguments.cend())
        return {{override.key(), override.value()}};
    for (const auto& key : {kQVTLTOLTFSArgumentVolumeIconPathKey, kQVTLTOLTFSArgumentSyncTimeKey})
        arguments[key] = spanningArguments.value(key);
    return arguments;
}

/// The unload ends the eject, and so completes under the unmount's command.
void QVLTransfersViewModel::unmountDrive(const Drive& drive)
{
    const Completion<> complete = completionBlock(drive, Command::Unmount);
    m_driveManager.unmountDrive(
        drive, bindToMain(this, [this, drive, complete](const Result<void>& unmounted) {
            if (unmounted)
                m_driveManager.unloadDrive(drive, complete);
            else
                complete(unmounted);
        }));
}

std::function<void(const QVTLTOCommandOutputLine&)>
QVLTransfersViewModel::outputBlock(const Drive& drive, Command command)
{
    // Weakly, because a mount's output goes on for as long as its volume is there.
    return bindToMain(
        this, [this, command, drive = std::weak_ptr(drive)](const QVTLTOCommandOutputLine& line) {
            receivedCommand(command, line, drive.lock());
        });
}

Completion<> QVLTransfersViewModel::completionBlock(const Drive& drive, Command command)
{
    return bindToMain(this, [this, drive, command](const Result<void>& result) {
        std::optional<Error> error;
        if (!result)
            error = namingAttempt(result.error(), stringForDriveCommand(command));
        emit commandLineCompletedOutput(drive, command, error);
    });
}

void QVLTransfersViewModel::receivedCommand(Command command, const QVTLTOCommandOutputLine& line,
                                            const Drive& drive)
{
    if (!drive)
        return logOutputWithoutDrive(command);

    emit commandLineErrorOutput(drive, command, errorFromLine(line, "Spanning"));
    emit commandLineOutput(drive, command, logOutputLine(line));
}

} // namespace orvane
