#include "engine/steps/QVLReIndexAndCatalogOperation.h"

#include "engine/record/TransferErrors.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogListing.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/drives/QVTLTODriveManager.h"

#include <set>

namespace orvane {

void QVLReIndexAndCatalogOperation::main()
{
    setState(QVLTransferState::UpdateTapeCatalog);
    if (isRetrieve())
        return;

    sendInfoLog();
    initialiseTapeCatalogDirectory();
    const std::vector<std::string> folders = changedFolders();
    keepCatalogOf(folders);
    const auto result = driveManager().synchronousUpdateIndexAndCatalogDrive(drive(), folders);
    if (!result) {
        log("Couldn't Catalog: " + result.error().description);
        // The archive is on the tape all the same, but its catalogue does not show it.
        transferInfo().turnSuccessIntoWarnings(
            programError(QVLErrorCode::CouldNotWriteData,
                         catalog::describeNotWritten(result.error(), tapeCatalog().state()),
                         result.error().toString()));
        return;
    }
    tell(*result);
    if (isSpanning())
        addToMediaPool();
    sendResultsLog();
}

/// What the catalogue lacks and the state before this archive that its history lacks: the outcome
/// says so beside the log, since nothing else would. What it lacks is all that it lacks, as its
/// state says, also what earlier writes missed; this archive's own misses are in the log.
void QVLReIndexAndCatalogOperation::tell(const catalog::CatalogWrite& written)
{
    const catalog::CatalogState state = tapeCatalog().state();
    if (!written.isUpToDate() && written.lackCount() != state.lackCount())
        log(written.describeLacks());
    if (!state.isWhole()) {
        const QString lacks = QString("%1 %2").arg(state.describe(), state.whatToDo());
        log(lacks);
        transferInfo().turnSuccessIntoWarnings(
            programError(QVLErrorCode::CouldNotWriteData, lacks, toQString(tapeCatalogPath())));
    }
    if (written.versionMissed)
        tellVersionMissed(*written.versionMissed, state.isWhole());
    else if (written.version)
        hearOfVersion(written.version, state.isWhole());
    // The unmount writes the tape's index, and the logs are synced to the disk: the rest of the
    // version waits for them.
    if (written.versionHold)
        transferInfo().lateWarnings()->holdUntilEnd(written.versionHold);
}

/// The version goes on being copied once this step has ended, and may fail then, even once the
/// transfer has ended.
void QVLReIndexAndCatalogOperation::hearOfVersion(
    const std::shared_ptr<catalog::VersionOutcome>& version, bool isUpToDate)
{
    const auto failed =
        version->reportFailure([warnings = transferInfo().lateWarnings(), path = tapeCatalogPath(),
                                name = logName(), isUpToDate](const Error& error) {
            const QString text = versionMissedText(error, path, isUpToDate);
            sendLogMessage(text, name);
            warnings->turnSuccessIntoWarnings(
                programError(QVLErrorCode::CouldNotWriteData, text, error.toString()));
        });
    if (failed)
        tellVersionMissed(*failed, isUpToDate);
}

/// "Up to date" only of a catalogue that lacks nothing, whenever the version fails.
QString QVLReIndexAndCatalogOperation::versionMissedText(const Error& error,
                                                         const std::string& catalogPath,
                                                         bool isUpToDate)
{
    const QString words = catalog::describeVersionMissed(error, catalogPath);
    if (!isUpToDate)
        return words;
    return tr("The catalogue is up to date, but its history doesn't keep it as it was before "
              "this archive. %1")
        .arg(words);
}

void QVLReIndexAndCatalogOperation::tellVersionMissed(const Error& error, bool isUpToDate)
{
    const QString text = versionMissedText(error, tapeCatalogPath(), isUpToDate);
    log(text);
    transferInfo().turnSuccessIntoWarnings(
        programError(QVLErrorCode::CouldNotWriteData, text, error.toString()));
}

std::vector<std::string> QVLReIndexAndCatalogOperation::changedFolders()
{
    // Items are created, replaced and moved aside in their own folder alone.
    std::set<std::string> folders{transferInfo().destinationRootPath()};
    transferInfo().enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool&) {
        const std::string_view destination = info.destinationPath;
        folders.insert(parentPath(destination));
        if (info.isDirectory)
            folders.emplace(destination);
    });
    return {folders.begin(), folders.end()};
}

/// What the volume shows of the archive may never reach the tape's index, and then must leave the
/// catalogue again; the rest of the folders must stay as they are.
void QVLReIndexAndCatalogOperation::keepCatalogOf(const std::vector<std::string>& folders)
{
    std::vector<std::string> tapeFolders;
    for (const std::string& folder : folders) {
        if (auto relative = pathRelativeTo(folder, transferInfo().tapeMountPath()))
            tapeFolders.push_back(std::move(*relative));
    }
    transferInfo().setCatalogBeforeReindex(
        catalog::CatalogListing::take(tapeCatalogPath(), tapeFolders));
}

std::string QVLReIndexAndCatalogOperation::tapeCatalogPath() const
{
    return tapeCatalog().path();
}

catalog::TapeCatalog& QVLReIndexAndCatalogOperation::tapeCatalog() const
{
    return driveManager().catalogs().forTape(transferInfo().tape());
}

void QVLReIndexAndCatalogOperation::initialiseTapeCatalogDirectory() const
{
    // The re-index writes the whole catalogue where it has no folder, and says so if it cannot.
    if (const auto made = tapeCatalog().create(); !made)
        log("Couldn't create the Tape Catalog folder: " + made.error().description);
}

void QVLReIndexAndCatalogOperation::addToMediaPool() const
{
    const auto added = driveManager().catalogs().addToMediaPool(
        transferInfo().spanningMediaPoolName(), transferInfo().tape());
    if (!added)
        log("Couldn't add to Media Pool: " + added.error().description);
}

} // namespace orvane
