#include "engine/steps/QVLReIndexAndCatalogOperation.h"

#include "platform/Files.h"
#include "tapekit/content/FolderIcon.h"
#include "tapekit/content/QVLCatalogManager.h"
#include "tapekit/content/QVLCatalogMountController.h"
#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {

void QVLReIndexAndCatalogOperation::main()
{
    setState(QVLTransferState::UpdateTapeCatalog);
    if (isRetrieve())
        return;

    sendInfoLog();
    initialiseTapeCatalogDirectory();
    if (const auto result = driveManager().synchronousIndexAndCatalogDrive(drive()); !result) {
        log("Couldn't Catalog: " + result.error().description);
        return;
    }
    if (isSpanning())
        addToMediaPool();
    sendResultsLog();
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
    if (QVLCatalogManager::createMediaPoolWithName(pool))
        QVLCatalogManager::updateMediaPool(pool, tapeCatalogPath());
}

} // namespace orvane
