#include "engine/steps/QVLReIndexAndCatalogOperation.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/CatalogListing.h"
#include "tapekit/catalog/FolderIcon.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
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
        return;
    }
    if (result->versionMissed)
        tellVersionMissed(*result->versionMissed);
    if (isSpanning())
        addToMediaPool();
    sendResultsLog();
}

/// The catalogue is up to date, but its history lacks the state before this archive: the outcome
/// says so beside the log, since nothing else would.
void QVLReIndexAndCatalogOperation::tellVersionMissed(Error error)
{
    error.description =
        tr("The catalogue is up to date, but its history doesn't keep it as it was before this "
           "archive: %1")
            .arg(error.description);
    log(error.description);
    transferInfo().turnSuccessIntoWarnings(error);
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
    const QVariantMap tape = transferInfo().userInfo();
    return QVLCatalogManager::catalogPathForTape(tape.value(kQVTLTOTapeNameKey).toString(),
                                                 tape.value(kQVTLTOSerialNameKey).toString());
}

void QVLReIndexAndCatalogOperation::initialiseTapeCatalogDirectory() const
{
    const std::string path = tapeCatalogPath();
    if (!isDirectory(path) && createDirectories(path))
        setFolderIcon(path, QVLCatalogMountController::tapeImage());
}

void QVLReIndexAndCatalogOperation::addToMediaPool() const
{
    const QString pool = transferInfo().spanningMediaPoolName();
    if (QVLCatalogManager::createMediaPoolWithName(pool)) {
        const auto linked = QVLCatalogManager::updateMediaPool(pool, tapeCatalogPath());
        if (!linked && !linked.error().isPosix(EEXIST)) // EEXIST: an earlier pass linked it
            log("Couldn't add to Media Pool: " + linked.error().description);
    }
}

} // namespace orvane
