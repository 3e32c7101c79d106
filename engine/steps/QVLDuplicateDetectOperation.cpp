#include "engine/steps/QVLDuplicateDetectOperation.h"

#include "engine/steps/CopyMark.h"
#include "engine/steps/QVLSelectionEnumerator.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/content/NameComparison.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/drives/QVTLTODrive.h"
#include "tapekit/ltfs/VolumeAttributes.h"

namespace orvane {

namespace {

/// On a tape, where every copy of ours has a mark, one that cannot be read is doubtful; on a disk
/// it is someone else's business.
bool isUnverifiedCopy(const std::string& path, bool isOnTape)
{
    using enum copyMark::Mark::Kind;
    const auto kind = copyMark::markOf(path).kind;
    return kind == unverified || (isOnTape && kind == unreadable);
}

/// The tape's tree is as old as its last index pass, and anyone may change a mounted tape. So the
/// files that the source will be compared with are looked at again.
void refreshCounterpart(const QVTLTFSFileItem& diskItem, const QVTLTFSFileItem& tapeFolder,
                        const std::stop_token& stop)
{
    QVTLTFSFileItem* counterpart = tapeFolder.childWithName(composedName(diskItem.name()), true);
    if (!counterpart || stop.stop_requested())
        return;
    for (const auto* child : diskItem.children())
        refreshCounterpart(*child, *counterpart, stop);
    if (counterpart->isDirectory())
        return;

    if (const auto status = linkStatus(counterpart->path())) {
        counterpart->setStatus(*status);
        counterpart->setUnverifiedCopy(S_ISREG(status->st_mode)
                                       && isUnverifiedCopy(counterpart->path(), true));
    } else if (status.error().isPosix(ENOENT) || status.error().isPosix(ENOTDIR))
        counterpart->setErrorNumber(status.error().code);
}

} // namespace

bool QVLDuplicateDetectOperation::isSpanningTransfer() const
{
    return m_diskIsSource && transferInfo().diskFolder().rootFileItem().hasChildren();
}

QString QVLDuplicateDetectOperation::logResults() const
{
    return QString("Processed %1 items").arg(processedFilesCount(), 7);
}

void QVLDuplicateDetectOperation::main()
{
    setState(QVLTransferState::ReadingDisk);
    sendInfoLog();
    if (!(m_diskIsSource ? compareSourceWithTape() : compareTapeWithDestination()))
        return;
    sendResultsLog();
    sendLogMessage(logName() + " - Finished");
}

/// An archive: the source is read from its disk, unless an earlier part of it did so already,
/// and compared with the folder that it goes to on the tape.
bool QVLDuplicateDetectOperation::compareSourceWithTape()
{
    if (!isSpanningTransfer()) {
        populateDiskFileItem(transferInfo().selection(), &QVTLTFSFileItem::name,
                             &QVLSelectionEnumerator::populateDiskFileItem);
    }
    // The source's names say which of the tape's items it is compared with.
    std::vector<std::string> names;
    for (const QVTLTFSFileItem* root : selectionRoots())
        names.push_back(root->name());
    transferInfo().tapeFolder().duplicateDestinationOfArchive(std::move(names), stopToken());
    if (isCancelled())
        return false;
    transferInfo().diskFolder().updateSourceItemCountAndSizeFromRootFileItem();

    setState(QVLTransferState::AnalyzingTransfer);
    if (!writeOutstandingIndex())
        return false;
    findDuplicatesOnTape();
    return true;
}

/// A retrieve: the tape's selection is compared with what the destination's disk holds where the
/// selected items would land.
bool QVLDuplicateDetectOperation::compareTapeWithDestination()
{
    transferInfo().tapeFolder().duplicateDriveIndexAndSelection(stopToken());
    if (isCancelled())
        return false;
    keepVanishedSelection();
    populateDiskFileItem(retrieveDestinations(), &QVTLTFSFileItem::encodedName,
                         &QVLSelectionEnumerator::populateWithExistingItems);
    transferInfo().diskFolder().updateSourceItemCountAndSizeFromRootFileItem();

    setState(QVLTransferState::AnalyzingTransfer);
    findDuplicatesOnDisk();
    return true;
}

bool QVLDuplicateDetectOperation::writeOutstandingIndex()
{
    const auto& drive = transferInfo().drive();
    if (!drive || !drive->hasUnwrittenIndex())
        return true;
    sendLogMessage(logName() + " - Writing the tape's index before comparing");
    const auto written = transferInfo().openTapeRoot().and_then(writeVolumeIndex);
    if (written) {
        drive->setHasUnwrittenIndex(false);
        return true;
    }
    const QString reason = tr("Couldn't write the tape's index (%1), so nothing on the tape counts "
                              "as already transferred. Unmount the tape and check it, then archive "
                              "again.")
                               .arg(written.error().description);
    sendLogMessage(logName() + " - " + reason);
    cancelWithFatalError(reason);
    return false;
}

void QVLDuplicateDetectOperation::keepVanishedSelection()
{
    QVLDriveFolder& tape = transferInfo().tapeFolder();
    QVTLTFSSelectableFileItem& root = tape.rootFileItem();
    const QVLLTFSStringEncoder decoder(QVLLTFSStringEncoderType::Decode);
    for (const std::string& path : tape.selectedPaths()) {
        if (root.childWithPath(path) || !root.addChildWithPath(path, decoder, false))
            continue;
        QVTLTFSSelectableFileItem& item = *root.childWithPath(path);
        item.setErrorNumber(ENOENT);
        // New nodes are on without the folders above them knowing.
        item.deselect();
        item.select();
    }
}

void QVLDuplicateDetectOperation::populateDiskFileItem(const std::vector<std::string>& paths,
                                                       NameOfItem shownName, Populate populate)
{
    QVLSelectionEnumerator enumerator(transferInfo().diskFolder().rootFileItem(), paths,
                                      ExcludedFolders::ofThisProgram());
    const std::stop_callback forwardCancel(stopToken(), [&] { enumerator.cancel(); });
    enumerator.setUpdateBlock([this, shownName](const QVTLTFSFileItem& item) {
        setDetail(toQString((item.*shownName)()));
        if (shouldSendIntermediateResultsLogAfterIncrementingProcessedFileCount())
            sendResultsLog();
    });

    sendLogMessage(logName() + " will enumerate folders and contents.");
    (enumerator.*populate)();
}

std::vector<std::string> QVLDuplicateDetectOperation::retrieveDestinations() const
{
    const bool keepsFullPaths = transferInfo().shouldRetrieveWithFullPath();
    std::vector<std::string> paths;
    for (const auto* item : transferInfo().tapeFolder().rootFileItem().flatSelection()) {
        paths.push_back(joinPath(destinationRootPath(), keepsFullPaths
                                                            ? item->encodedPathUntilRoot()
                                                            : item->encodedSelectedPath()));
    }
    return paths;
}

void QVLDuplicateDetectOperation::findDuplicatesOnTape()
{
    // What an earlier tape held says nothing about this one.
    QVTLTFSFileItem& sourceRoot = transferInfo().diskFolder().rootFileItem();
    sourceRoot.resetDuplicate();

    QVTLTFSFileItem* destination = transferInfo().tapeFolder().destinationFileItem();
    if (!destination)
        return;
    destination->resetDuplicate();
    for (QVTLTFSFileItem* item : selectionRoots()) {
        refreshCounterpart(*item, *destination, stopToken());
        item->findDuplicatesInContentsOfTapeFileItem(*destination);
    }
}

std::vector<QVTLTFSFileItem*> QVLDuplicateDetectOperation::selectionRoots() const
{
    QVTLTFSFileItem& sourceRoot = transferInfo().diskFolder().rootFileItem();
    std::vector<QVTLTFSFileItem*> roots;
    for (const std::string& path : transferInfo().selection()) {
        QVTLTFSFileItem* item = sourceRoot.childWithPath(normalizedPath(path));
        if (item && item->isSelectionRoot())
            roots.push_back(item);
    }
    return roots;
}

void QVLDuplicateDetectOperation::findDuplicatesOnDisk()
{
    QVTLTFSFileItem& diskRoot = transferInfo().diskFolder().rootFileItem();
    QVTLTFSFileItem& tapeRoot = transferInfo().tapeFolder().rootFileItem();
    diskRoot.enumerateLeaves([](QVTLTFSFileItem& item, bool&) {
        item.setUnverifiedCopy(item.isRegularFile() && isUnverifiedCopy(item.path(), false));
    });
    tapeRoot.resetDuplicate();
    if (transferInfo().shouldRetrieveWithFullPath())
        tapeRoot.findDuplicatesInContentsOfFullPathOfDiskFileItem(diskRoot);
    else
        tapeRoot.findDuplicatesInContentsOfDiskFileItem(diskRoot);
    tapeRoot.reverseEnumerateParentsAndSetDuplicateState();
}

} // namespace orvane
