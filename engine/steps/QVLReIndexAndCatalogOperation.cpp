#include "engine/steps/QVLReIndexAndCatalogOperation.h"

#include "platform/Paths.h"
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
