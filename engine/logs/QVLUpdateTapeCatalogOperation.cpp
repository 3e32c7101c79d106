#include "engine/logs/QVLUpdateTapeCatalogOperation.h"

#include "engine/logs/QVLDriveIndexUpdater.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/FolderIcon.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/content/NameComparison.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {

std::string QVLUpdateTapeCatalogOperation::directoryPath() const
{
    return QVLCatalogManager::catalogsRootPath();
}

std::string QVLUpdateTapeCatalogOperation::tapeCatalogPath() const
{
    const QVariantMap tape = transferInfo().userInfo();
    return QVLCatalogManager::catalogPathForTape(tape.value(kQVTLTOTapeNameKey).toString(),
                                                 tape.value(kQVTLTOSerialNameKey).toString());
}

void QVLUpdateTapeCatalogOperation::main()
{
    setState(QVLTransferState::UpdateTapeCatalog);
    sendInfoLog();
    if (isArchive() && createRootDirectory() && createTapeCatalogFolder()) {
        catalogCopiedItems();
        if (isSpanning())
            linkIntoMediaPool();
    }
    logFinished();
}

Result<void> QVLUpdateTapeCatalogOperation::createTapeCatalogFolder() const
{
    const std::string path = tapeCatalogPath();
    if (isDirectory(path))
        return {};
    return QVLCatalogManager::createCatalogFolderForPath(path).map(
        [&] { setFolderIcon(path, QVLCatalogMountController::tapeImage()); });
}

void QVLUpdateTapeCatalogOperation::catalogCopiedItems()
{
    QVITransferInfo& record = transferInfo();
    const std::string folder = joinPath(tapeCatalogPath(), record.prettyTapeRelativeSubPath());
    QVLDriveIndexUpdater index(record.tapeFolder().rootFileItem(),
                               record.tapeFolder().relativeSelectedPaths().back());

    record.enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool&) {
        if (info.status != FileStatus::Done)
            return;
        const struct stat status = info.stat.toStat();
        // The catalogue names items as the tape does.
        if (QVLCatalogManager::createCatalogElementForPath(
                joinPath(folder, composedName(info.relativePath)), status, info.sourcePath))
            index.updateIndexWithPath(info.destinationPath, status, info.isHidden);
        itemLogged();
    });
    record.drive()->computeFileSystemSizeAndFreeSizeForMountPath(record.drive()->mountPath());
}

void QVLUpdateTapeCatalogOperation::linkIntoMediaPool() const
{
    const QString pool = transferInfo().spanningMediaPoolName();
    if (QVLCatalogManager::createMediaPoolWithName(pool)) {
        const auto linked = QVLCatalogManager::updateMediaPool(pool, tapeCatalogPath());
        if (!linked && !linked.error().isPosix(EEXIST)) // EEXIST: an earlier pass linked it
            sendLogMessage("Couldn't add to Media Pool: " + linked.error().description, logName());
    }
}

} // namespace orvane
