// The drive's mounted volume: its sizes, and the passes that index and catalogue it.

#include "platform/Queues.h"
#include "tapekit/base/DriveErrors.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/content/QVTLTOTapeContentEnumerator.h"
#include "tapekit/content/TreeSnapshot.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <sys/statvfs.h>

namespace orvane {
namespace {

using Tree = std::shared_ptr<QVTLTFSSelectableFileItem>;

quint64 contentSizeOf(const Tree& root)
{
    if (!root)
        return 0;
    return root->amountOfSelectedChildren() > 0 ? root->selectedSize() : root->totalSize();
}

TapeContent contentOf(QVTLTFSSelectableFileItem& root)
{
    TapeContent content{.bytes = root.totalSize()};
    root.enumerate([&](QVIFileItem& node) {
        content.files += static_cast<QVTLTFSFileItem&>(node).isDirectory() ? 0 : 1;
    });
    return content;
}

} // namespace

void QVTLTODrive::mountedWithVolumeName(QString name, const std::string& mountPath, DriveType type)
{
    static const QString suffix = "(ltfs)";
    const Tree root = type == DriveType::LTFS
                          ? Tree(QVTLTFSSelectableFileItem::rootItemWithPath(mountPath))
                          : nullptr;

    const auto locked = lock();
    if (name.isEmpty()) {
        name = m_volumeSerialNumber.isEmpty() ? "unnamedTape" : m_volumeSerialNumber;
        m_tapeName = name;
    }
    m_volumeName = name.endsWith(suffix) ? name.chopped(suffix.size()) : name;
    m_mountPath = mountPath;
    m_type = type;
    setRootFileItem(root);
    announce(&QVTLTODrive::volumeChanged);
    announce(&QVTLTODrive::nameChanged);
}

void QVTLTODrive::forgetIndexedContent()
{
    set(m_lastIndexedContent, std::optional<TapeContent>());
}

void QVTLTODrive::unmounted()
{
    const auto locked = lock();
    m_volumeName.clear();
    m_mountPath.clear();
    m_hasUnwrittenIndex = false;
    m_snapshotToCatalog.reset();
    m_catalogNote.clear();
    m_catalogIsIncomplete = false;
    setRootFileItem(nullptr);
    announce(&QVTLTODrive::volumeChanged);
    announce(&QVTLTODrive::nameChanged);
    announce(&QVTLTODrive::catalogNoteChanged);
}

void QVTLTODrive::setRootFileItem(Tree root)
{
    m_contentSize = contentSizeOf(root);
    // Views may point into the old tree until they have heard of the new one. Freeing a tape's
    // tree of a million items would then hold the window up for a tenth of a second.
    emitOnMainThread(
        [old = std::exchange(m_rootFileItem, std::move(root))](QVTLTODrive& drive) mutable {
            emit drive.rootFileItemChanged();
            discardTree(std::move(old));
        });
}

bool QVTLTODrive::isIndexed() const
{
    return rootFileItem() != nullptr;
}

bool QVTLTODrive::containsEmptyTape() const
{
    const auto locked = lock();
    return isMounted() && !(m_rootFileItem && m_rootFileItem->hasChildren());
}

quint64 QVTLTODrive::freeSizeInBytes() const
{
    const auto locked = lock();
    if (m_fileSystemSize == 0)
        return kUnknownSize;
    const auto reserve = static_cast<quint64>(m_reservedTapeIndexPercentage / 100.0
                                              * static_cast<double>(m_fileSystemSize));
    return m_fileSystemFreeSize > reserve ? m_fileSystemFreeSize - reserve : 0;
}

quint64 QVTLTODrive::usedSizeInBytes() const
{
    const auto locked = lock();
    if (m_driveTransferType != 0)
        return m_estimatedSize;
    if (m_fileSystemSize == 0)
        return kUnknownSize;
    if (isMainThread())
        m_contentSize = contentSizeOf(m_rootFileItem);
    m_estimatedSize = m_contentSize;
    return m_contentSize;
}

void QVTLTODrive::setEstimatedSizeInBytesAfterQueuedTransfers(quint64 size)
{
    change(m_estimatedSize, size, &QVTLTODrive::sizesChanged);
}

void QVTLTODrive::contentSelectionChanged()
{
    announce(&QVTLTODrive::sizesChanged);
}

void QVTLTODrive::computeFileSystemSizeAndFreeSizeForMountPath(const std::string& path)
{
    struct statvfs volume {};
    if (::statvfs(path.c_str(), &volume) == 0)
        setFileSystemSizes(volume.f_blocks * volume.f_frsize, volume.f_bavail * volume.f_frsize);
}

void QVTLTODrive::setFileSystemSizes(quint64 size, quint64 freeSize)
{
    const auto locked = lock();
    m_fileSystemSize = size;
    m_fileSystemFreeSize = freeSize;
    contentSelectionChanged();
}

void QVTLTODrive::countItem(std::atomic<quint64>& counter, void (QVTLTODrive::*signal)(quint64))
{
    if (const quint64 count = ++counter; count == coarse(count))
        announce(signal, count);
}

Result<void> QVTLTODrive::indexWithValidatePathBlock(const PathFilter& isValidPath,
                                                     const Block& update,
                                                     const std::stop_token& stop)
{
    m_indexCounter = 0;
    announce(&QVTLTODrive::indexCounterCoarseChanged, quint64{0});

    const QVTLTODrivePtr self = shared_from_this();
    const auto keeps = [&](const std::string& path) {
        return !stop.stop_requested() && (!isValidPath || isValidPath(path));
    };
    const auto count = [&](QVTLTFSSelectableFileItem&) {
        countItem(m_indexCounter, &QVTLTODrive::indexCounterCoarseChanged);
        if (update)
            update(self);
    };

    Tree tree;
    const std::string path = mountPath();
    const auto walked = QVTLTOTapeContentEnumerator(path, keeps, count, [&](Tree root) {
                            tree = std::move(root);
                        }).main();
    if (!walked)
        return walked;
    if (stop.stop_requested())
        return posixFailure(ECANCELED, path);

    auto snapshotToCatalog = std::make_shared<const catalog::CatalogSnapshot>(*tree);
    const TapeContent content = contentOf(*tree);
    contentSizeOf(tree); // Fills the tree's caches while nobody has to wait for the lock.
    computeFileSystemSizeAndFreeSizeForMountPath(path);

    const auto locked = lock();
    if (m_mountPath != path)
        return failure(indexAndCatalogDriveError());
    m_lastIndexedContent = content;
    m_snapshotToCatalog = std::move(snapshotToCatalog);
    setRootFileItem(std::move(tree));
    contentSelectionChanged();
    return {};
}

Result<catalog::CatalogWrite>
QVTLTODrive::createCatalogWithUpdateBlock(const Block& update, catalog::TapeCatalog& catalog)
{
    auto locked = lock();
    const auto snapshot = std::exchange(m_snapshotToCatalog, nullptr);
    if (!snapshot || !isMounted())
        return failure(indexAndCatalogDriveError());
    locked.unlock();

    m_catalogCounter = 0;
    announce(&QVTLTODrive::catalogCounterCoarseChanged, quint64{0});
    return catalog.rewrite(*snapshot, [&, self = shared_from_this()] {
        countItem(m_catalogCounter, &QVTLTODrive::catalogCounterCoarseChanged);
        if (update)
            update(self);
    });
}

Result<QVTLTODrive::ChangedTree>
QVTLTODrive::walkChangedFolders(const std::vector<std::string>& changedFolders,
                                const PathFilter& isValidPath, const Block& update,
                                const std::stop_token& stop)
{
    m_indexCounter = 0;
    announce(&QVTLTODrive::indexCounterCoarseChanged, quint64{0});
    const std::string path = mountPath();
    const Tree published = rootFileItem();
    if (!published || path.empty())
        return failure(indexAndCatalogDriveError());
    std::unique_ptr<QVTLTFSSelectableFileItem> known = snapshotOfTree(published, stop);
    if (!known)
        return posixFailure(ECANCELED, path);

    const auto keeps = [&](const std::string& item) {
        return !stop.stop_requested() && (!isValidPath || isValidPath(item));
    };
    const auto count = [&, self = shared_from_this()](QVTLTFSSelectableFileItem&) {
        countItem(m_indexCounter, &QVTLTODrive::indexCounterCoarseChanged);
        if (update)
            update(self);
    };
    ChangedTree changed{.mountPath = path};
    QVTLTOTapeContentEnumerator walk(path, keeps, count,
                                     [&](Tree root) { changed.tree = std::move(root); });
    if (const auto walked = walk.update(std::move(known), changedFolders); !walked)
        return failure(walked.error());
    if (stop.stop_requested())
        return posixFailure(ECANCELED, path);
    changed.listedFolders = walk.listedFolders();
    changed.walkedFolders = walk.walkedFolders();
    return changed;
}

Result<catalog::CatalogWrite>
QVTLTODrive::updateIndexAndCatalog(const std::vector<std::string>& changedFolders,
                                   const PathFilter& isValidPath, const Block& indexUpdate,
                                   const Block& catalogUpdate,
                                   const std::function<bool()>& beginCataloging,
                                   catalog::TapeCatalog& catalog, const std::stop_token& stop)
{
    auto changed = walkChangedFolders(changedFolders, isValidPath, indexUpdate, stop);
    if (!changed)
        return failure(changed.error());
    if (!beginCataloging())
        return failure(indexAndCatalogDriveError());

    m_catalogCounter = 0;
    announce(&QVTLTODrive::catalogCounterCoarseChanged, quint64{0});
    Tree& tree = changed->tree;
    auto cataloged = catalog.update(
        *tree, changed->listedFolders, changed->walkedFolders, [&, self = shared_from_this()] {
            countItem(m_catalogCounter, &QVTLTODrive::catalogCounterCoarseChanged);
            if (catalogUpdate)
                catalogUpdate(self);
        });
    const TapeContent content = contentOf(*tree);
    contentSizeOf(tree);
    computeFileSystemSizeAndFreeSizeForMountPath(changed->mountPath);

    const auto locked = lock();
    if (m_mountPath != changed->mountPath)
        return failure(indexAndCatalogDriveError());
    m_lastIndexedContent = content;
    setRootFileItem(std::move(tree));
    contentSelectionChanged();
    return cataloged;
}

} // namespace orvane
