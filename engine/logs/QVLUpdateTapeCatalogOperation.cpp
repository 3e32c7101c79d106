#include "engine/logs/QVLUpdateTapeCatalogOperation.h"

#include "engine/record/TransferErrors.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/content/NameComparison.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {

QVLUpdateTapeCatalogOperation::QVLUpdateTapeCatalogOperation(QVITransferInfo& transferInfo,
                                                             catalog::TapeCatalogs& catalogs,
                                                             OperationCallbacks callbacks)
    : QVLLogOperation(transferInfo, std::move(callbacks))
    , m_catalogs(catalogs)
{
    if (isRetrieve())
        return;
    m_catalogSubDirectories = transferInfo.prettyTapeRelativeSubPath();
    m_driveIndexUpdater.emplace(transferInfo.tapeFolder().rootFileItem(),
                                transferInfo.tapeFolder().relativeSelectedPaths().back());
}

std::string QVLUpdateTapeCatalogOperation::directoryPath() const
{
    return QVLCatalogManager::catalogsRootPath();
}

std::string QVLUpdateTapeCatalogOperation::tapeCatalogPath() const
{
    return tapeCatalog().path();
}

catalog::TapeCatalog& QVLUpdateTapeCatalogOperation::tapeCatalog() const
{
    return m_catalogs.forTape(transferInfo().tape());
}

void QVLUpdateTapeCatalogOperation::main()
{
    setState(QVLTransferState::UpdateTapeCatalog);
    sendInfoLog();
    if (isArchive() && createRootDirectory()) {
        catalogCopiedItems();
        if (isSpanning())
            linkIntoMediaPool();
    }
    logFinished();
}

void QVLUpdateTapeCatalogOperation::catalogCopiedItems()
{
    QVITransferInfo& record = transferInfo();

    const auto written = tapeCatalog().add([&](const catalog::TapeCatalog::AddElement& add) {
        record.enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool&) {
            if (info.status != FileStatus::Done)
                return;
            const struct stat status = info.stat.toStat();
            // The catalogue names items as the tape does.
            if (add(joinPath(m_catalogSubDirectories, composedName(info.relativePath)), status,
                    info.sourcePath))
                m_driveIndexUpdater->updateIndexWithPath(info.destinationPath, status,
                                                         info.isHidden);
            itemLogged();
        });
    });
    if (!written)
        reportFailure("Couldn't Catalog", written.error());
    else if (!written->isUpToDate())
        reportFailure("Couldn't Catalog every item",
                      programError(QVLErrorCode::CouldNotWriteData, written->describeLacks(),
                                   toQString(tapeCatalogPath())));
    if (written && written->versionMissed)
        reportFailure("Couldn't keep the Catalog's earlier version", *written->versionMissed);
    record.drive()->computeFileSystemSizeAndFreeSizeForMountPath(record.drive()->mountPath());
}

void QVLUpdateTapeCatalogOperation::linkIntoMediaPool() const
{
    const auto added =
        m_catalogs.addToMediaPool(transferInfo().spanningMediaPoolName(), transferInfo().tape());
    if (!added)
        sendLogMessage("Couldn't add to Media Pool: " + added.error().description, logName());
}

} // namespace orvane
