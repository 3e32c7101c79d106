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

/// The tape's tree is as old as its last index pass, and anyone may change a mounted tape. So the
/// files that the source will be compared with are looked at again.
void refreshCounterpart(const QVTLTFSFileItem& diskItem, const QVTLTFSFileItem& tapeFolder,
                        const TransferEnd& tape, const std::stop_token& stop)
{
    QVTLTFSFileItem* counterpart = tapeFolder.childWithName(composedName(diskItem.name()), true);
    if (!counterpart || stop.stop_requested())
        return;
    for (const auto* child : diskItem.children())
        refreshCounterpart(*child, *counterpart, tape, stop);
    if (counterpart->isDirectory())
        return;

    if (const auto status = linkStatus(counterpart->path())) {
        counterpart->setStatus(*status);
        counterpart->setUnverifiedCopy(
            S_ISREG(status->st_mode)
            && tape.isUnverifiedCopy(copyMark::markOf(counterpart->path()).kind));
    } else if (status.error().isPosix(ENOENT) || status.error().isPosix(ENOTDIR))
        counterpart->setErrorNumber(status.error().code);
}

} // namespace

bool QVLDuplicateDetectOperation::isSpanningTransfer() const
{
    // Only an archive spans.
    return transferInfo().type() == QVLTransferType::Archive
           && transferInfo().diskFolder().rootFileItem().hasChildren();
}

QString QVLDuplicateDetectOperation::logResults() const
{
    return QString("Processed %1 items").arg(processedFilesCount(), 7);
}

/// The source's tree is read first, then what its items would meet at the destination, and the
/// destination's end says which of them it holds already.
void QVLDuplicateDetectOperation::main()
{
    setState(QVLTransferState::ReadingDisk);
    sendInfoLog();
    const TransferEnds ends(transferInfo());
    const EndForms readTree{
        .diskSource = [this] { return readSelection(); },
        .diskDestination = [this] { return readRetrieveDestinations(); },
        .tapeSource = [this] { return readTapeSelection(); },
        .tapeDestination = [this] { return readArchiveDestination(); },
    };
    if (!ends.source().perform(readTree) || !ends.destination().perform(readTree))
        return;
    transferInfo().diskFolder().updateSourceItemCountAndSizeFromRootFileItem();

    setState(QVLTransferState::AnalyzingTransfer);
    const EndForms findDuplicates{
        .diskDestination = [this, &ends] { return findDuplicatesOnDisk(ends.destination()); },
        .tapeDestination = [this, &ends] { return findDuplicatesOnTape(ends.destination()); },
    };
    if (!ends.destination().perform(findDuplicates))
        return;
    sendResultsLog();
    sendLogMessage(logName() + " - Finished");
}

/// An archive's source is read from its disk, unless an earlier part of it did so already.
bool QVLDuplicateDetectOperation::readSelection()
{
    if (!isSpanningTransfer()) {
        populateDiskFileItem(transferInfo().selection(), &QVTLTFSFileItem::name,
                             &QVLSelectionEnumerator::populateDiskFileItem);
    }
    return true;
}

/// The folder of the tape that an archive goes to, where the source's names say which of its items
/// the source is compared with.
bool QVLDuplicateDetectOperation::readArchiveDestination()
{
    std::vector<std::string> names;
    for (const QVTLTFSFileItem* root : selectionRoots())
        names.push_back(root->name());
    transferInfo().tapeFolder().duplicateDestinationOfArchive(std::move(names), stopToken());
    return !isCancelled();
}

/// A retrieve's selection on the tape, which keeps what has left the tape since it was chosen.
bool QVLDuplicateDetectOperation::readTapeSelection()
{
    transferInfo().tapeFolder().duplicateDriveIndexAndSelection(stopToken());
    if (isCancelled())
        return false;
    keepVanishedSelection();
    return true;
}

/// What the destination's disk holds where the selected items would land.
bool QVLDuplicateDetectOperation::readRetrieveDestinations()
{
    populateDiskFileItem(retrieveDestinations(), &QVTLTFSFileItem::encodedName,
                         &QVLSelectionEnumerator::populateWithExistingItems);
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

bool QVLDuplicateDetectOperation::findDuplicatesOnTape(const TransferEnd& tape)
{
    if (!writeOutstandingIndex())
        return false;
    // What an earlier tape held says nothing about this one.
    QVTLTFSFileItem& sourceRoot = transferInfo().diskFolder().rootFileItem();
    sourceRoot.resetDuplicate();

    QVTLTFSFileItem* destination = transferInfo().tapeFolder().destinationFileItem();
    if (!destination)
        return true;
    destination->resetDuplicate();
    for (QVTLTFSFileItem* item : selectionRoots()) {
        refreshCounterpart(*item, *destination, tape, stopToken());
        item->findDuplicatesInContentsOfTapeFileItem(*destination);
    }
    return true;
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

bool QVLDuplicateDetectOperation::findDuplicatesOnDisk(const TransferEnd& disk)
{
    QVTLTFSFileItem& diskRoot = transferInfo().diskFolder().rootFileItem();
    QVTLTFSFileItem& tapeRoot = transferInfo().tapeFolder().rootFileItem();
    diskRoot.enumerateLeaves([&disk](QVTLTFSFileItem& item, bool&) {
        item.setUnverifiedCopy(item.isRegularFile()
                               && disk.isUnverifiedCopy(copyMark::markOf(item.path()).kind));
    });
    tapeRoot.resetDuplicate();
    if (transferInfo().shouldRetrieveWithFullPath())
        tapeRoot.findDuplicatesInContentsOfFullPathOfDiskFileItem(diskRoot);
    else
        tapeRoot.findDuplicatesInContentsOfDiskFileItem(diskRoot);
    tapeRoot.reverseEnumerateParentsAndSetDuplicateState();
    return true;
}

} // namespace orvane
