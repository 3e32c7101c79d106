// The manager's tool commands, and what it does with a mounted volume.

#include "platform/Log.h"
#include "platform/Memory.h"
#include "tapekit/drives/DriveTools.h"
#include "tapekit/drives/QVTLTODriveManager.h"
#include "tapekit/ltfs/MountsDirectory.h"

namespace orvane {

using State = QVTLTODriveState;

void QVTLTODriveManager::mountDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments,
                                    OutputBlock output, Completion<> complete)
{
    launchCommand(QVTLTODriveCommand::Mount, drive, arguments, std::move(output),
                  std::move(complete));
}

void QVTLTODriveManager::formatDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments,
                                     OutputBlock output, Completion<> complete)
{
    // What the catalogue says of the tape now is history, and so under the names it had before.
    const auto retire = [this, name = drive->tapeName(), barcode = drive->barcode(),
                         answer = onMain(std::move(complete))](const Result<void>& formatted) {
        if (!formatted)
            return answer(formatted);
        runInBackground(m_lifetime.guard([=, this] {
            if (const auto retired =
                    m_catalogs.retireCatalogsOfTape({.name = name, .barcode = barcode});
                !retired)
                systemLog("QVTLTODriveManager Couldn't move the erased tape's Catalog into its "
                          "history: "
                          + retired.error().toString());
            answer(formatted);
        }));
    };
    launchCommand(QVTLTODriveCommand::Format, drive, arguments, std::move(output), retire);
}

void QVTLTODriveManager::syncDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments,
                                   OutputBlock output, Completion<> complete)
{
    launchCommand(QVTLTODriveCommand::SetSyncType, drive, arguments, std::move(output),
                  std::move(complete));
}

void QVTLTODriveManager::fullRecoverDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments,
                                          OutputBlock output, Completion<> complete)
{
    launchCommand(QVTLTODriveCommand::Recover, drive, arguments, std::move(output),
                  std::move(complete));
}

void QVTLTODriveManager::enableEjectDrive(const QVTLTODrivePtr& drive, OutputBlock output,
                                          Completion<> complete)
{
    launchCommand(QVTLTODriveCommand::EnableEject, drive, {}, std::move(output),
                  std::move(complete));
}

void QVTLTODriveManager::launchCommand(QVTLTODriveCommand command, const QVTLTODrivePtr& drive,
                                       const QVariantMap& arguments, OutputBlock output,
                                       Completion<> complete)
{
    if (command == QVTLTODriveCommand::Unmount)
        return unmountDrive(drive, std::move(complete));
    m_tools->launch(command, drive, arguments, onMain(std::move(output)),
                    onMain(std::move(complete)));
}

void QVTLTODriveManager::unmountDrive(const QVTLTODrivePtr& drive, Completion<> complete)
{
    m_tools->unmount(drive, onMain(std::move(complete)));
}

Result<void> QVTLTODriveManager::synchronousUnmountDrive(const QVTLTODrivePtr& drive)
{
    return await<void>(
        [&](Completion<> complete) { m_tools->unmount(drive, std::move(complete)); });
}

bool QVTLTODriveManager::ejectDrivesAndRemoveMountsDirectory()
{
    if (!await<void>([this](Completion<> complete) {
            m_tools->unmountAll(m_mountPatience.load(), std::move(complete));
        }))
        return false;
    unmountVolumesInMountsDirectory();
    return true;
}

void QVTLTODriveManager::unmountVolumesInMountsDirectory()
{
    orvane::unmountVolumesInMountsDirectory();
}

std::string QVTLTODriveManager::mountsPath()
{
    return orvane::mountsPath();
}

std::string QVTLTODriveManager::mountPathForDrive(const QVTLTODrive& drive)
{
    return orvane::mountPathForDrive(drive);
}

QVTLTODrivePtr QVTLTODriveManager::driveForMountPath(const std::string& path) const
{
    for (const QVTLTODrivePtr& drive : drives()) {
        if (mountPathForDrive(*drive) == path)
            return drive;
    }
    return nullptr;
}

void QVTLTODriveManager::driveMounted(const QVTLTODrivePtr& drive)
{
    if (drive->type() == DriveType::Unsupported) {
        NotificationCenter::defaultCenter().post(kQVTLTOKitDeviceErrorNotificationName,
                                                 {.error = unsupportedFormatError()});
        return unmountDrive(drive, [](const Result<void>& result) {
            if (!result)
                systemLog("ERROR Failed to unmount the tape: " + result.error().toString());
        });
    }

    runInBackground(m_lifetime.guard([this, drive] {
        if (const auto result = indexAndCatalog(drive, false); !result)
            systemLog("QVTLTODriveManager Couldn't index and catalog: "
                      + result.error().toString());
        if (drive->isMounted())
            callOnMain(&Blocks::mounted, drive);
    }));
}

namespace {

/// What a mount's catalogue lacks, and the version that its history lacks, in the console, where
/// the user looks, and in the system log.
void tellCatalogWrite(QVTLTODrive& drive, const catalog::CatalogWrite& written,
                      const catalog::TapeCatalog& tapeCatalog)
{
    const std::string& catalogPath = tapeCatalog.path();
    QStringList note;
    const auto tell = [&](const QString& text) {
        sendLogMessage(QString("Drive Manager - \"%1\": %2").arg(drive.name(), text));
        note.push_back(text);
    };
    if (written.versionMissed) {
        systemLog("QVTLTODriveManager Couldn't duplicate existing Catalog: "
                  + written.versionMissed->toString());
        tell(catalog::describeVersionMissed(*written.versionMissed, catalogPath));
    }
    // The words follow what the catalogue in place is: the one written anew, or the one before.
    const catalog::CatalogState state = tapeCatalog.state();
    if (!written.isUpToDate()) {
        const bool nothing = written.lackCount() == 1 && written.lacks().front().path.empty();
        const QString lacks =
            nothing ? catalog::describeNotWritten(written.lacks().front().error, state)
                    : QString("%1 %2").arg(state.describe(), state.whatToDo());
        systemLog("QVTLTODriveManager " + lacks);
        tell(lacks);
    }
    drive.setCatalogNote(note.join('\n'));
}

} // namespace

Result<void> QVTLTODriveManager::synchronousIndexAndCatalogDrive(const QVTLTODrivePtr& drive)
{
    return await<void>([&](const Completion<>& complete) {
        if (!drive->hasVolume() || !m_control->update(*drive, State::Mounted, State::Indexing))
            return complete(failure(indexAndCatalogDriveError()));
        complete(indexAndCatalog(drive, true));
    });
}

Result<catalog::CatalogWrite>
QVTLTODriveManager::synchronousUpdateIndexAndCatalogDrive(const QVTLTODrivePtr& drive,
                                                          const std::vector<std::string>& folders)
{
    using catalog::CatalogWrite;
    return await<CatalogWrite>([&](const Completion<CatalogWrite>& complete) {
        if (!drive->hasVolume() || !m_control->update(*drive, State::Mounted, State::Indexing))
            return complete(failure(indexAndCatalogDriveError()));
        const Blocks pass = blocks();
        const auto updated = drive->updateIndexAndCatalog(
            folders, pass.isValidIndexPath, pass.updateIndex, pass.updateCatalog,
            [&] { return m_control->update(*drive, State::Indexing, State::Cataloging); },
            m_catalogs.forTape(drive->tapeIdentity()), m_ending.get_token());
        if (updated) {
            m_control->update(*drive, State::Cataloging, State::Mounted);
            return complete(updated);
        }
        systemLog("QVTLTODriveManager Couldn't update the index and catalog: "
                  + updated.error().toString());
        m_control->update(*drive, State::Cataloging, State::Indexing);
        if (m_ending.stop_requested() || !drive->hasVolume()) {
            m_control->update(*drive, State::Indexing, State::Mounted);
            return complete(updated);
        }
        complete(indexAndCatalog(drive, true).transform([] { return CatalogWrite(); }));
    });
}

Result<void> QVTLTODriveManager::indexAndCatalog(const QVTLTODrivePtr& drive,
                                                 bool catalogsEmptyTape)
{
    // Each state is entered from the one before only: the volume can go at any moment.
    const Blocks pass = blocks();
    const auto indexed = drive->indexWithValidatePathBlock(pass.isValidIndexPath, pass.updateIndex,
                                                           m_ending.get_token());
    if (!indexed) {
        m_control->update(*drive, State::Indexing, State::Mounted);
        return indexed;
    }
    if (!m_control->update(*drive, State::Indexing, State::Cataloging))
        return failure(indexAndCatalogDriveError());

    const auto cataloged =
        catalogsEmptyTape || !drive->containsEmptyTape() ? catalog(drive) : Result<void>();
    m_control->update(*drive, State::Cataloging, State::Mounted);
    // The tree that the catalogue was written from has gone, and a large one leaves much behind.
    returnFreeMemory();
    return cataloged;
}

Result<void> QVTLTODriveManager::catalog(const QVTLTODrivePtr& drive)
{
    // The catalogue as it was moves into its history as the new one takes its place; when it
    // cannot, the catalogue is written all the same, and that says why.
    catalog::TapeCatalog& tapeCatalog = m_catalogs.forTape(drive->tapeIdentity());
    auto written = drive->createCatalogWithUpdateBlock(blocks().updateCatalog, tapeCatalog);
    if (!written) {
        if (drive->isMounted()) {
            catalog::CatalogWrite notWritten;
            notWritten.addLack({}, written.error());
            tellCatalogWrite(*drive, notWritten, tapeCatalog);
        }
        return failure(written.error());
    }
    tellCatalogWrite(*drive, *written, tapeCatalog);
    return {};
}

} // namespace orvane
