#include "engine/steps/QVLIndexDriveOperation.h"

#include "engine/record/TransferPreferences.h"
#include "platform/Text.h"
#include "platform/Volumes.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

namespace orvane {

QString QVLIndexDriveOperation::logResults() const
{
    return QString("seg %1: processed %2 files")
        .arg(transferInfo().contentSegmentNumber())
        .arg(processedFilesCount(), 7);
}

void QVLIndexDriveOperation::claimDestination(QVIFileInfoStruct& info)
{
    if (info.status != FileStatus::NotReached && info.status != FileStatus::Duplicate)
        return;
    const auto kind =
        info.isDirectory ? DestinationClaims::Kind::folder : DestinationClaims::Kind::file;
    if (!claims().claim(info.destinationPath, kind))
        failClaim(info,
                  transferErrorWithPosixCode(EEXIST, ErrorOrigin::Disk, TransferAction::Copy));
}

void QVLIndexDriveOperation::indexSelection()
{
    const std::uint64_t freeBytes = fileSystemFreeSize(destinationRootPath());
    if (freeBytes == kUnknownSize)
        return;

    QVTLTFSSelectableFileItem& root = transferInfo().tapeFolder().rootFileItem();
    sendLogMessage(logName() + " - Sort Source Root...");
    root.sortAlphaNumerically();
    sendLogMessage(logName() + " - Enumerate Source Root...");

    const bool appliesSkipList = preferences::alsoSkipWhenRetrieving();
    root.enumerateSortedSelectable([&](QVTLTFSSelectableFileItem& item, bool& stop) {
        // Neither an empty tape's root nor a placeholder is anything to retrieve.
        if (&item == &root || item.isStub())
            return;
        setDetail(toQString(item.encodedName()));
        if (isCancelled() || !reserveSpaceFor(item, freeBytes))
            stop = true;
        else if (appliesSkipList && !item.isDirectory() && shouldSkipFileAtPath(item.name()))
            skipItem(item);
        else
            stop = !updateWithFileItem(item);
    });
}

void QVLIndexDriveOperation::analyzeIndex()
{
    if (const auto unknownSize = cannotCalculateDestinationCapacity()) {
        cancelWithReason(unknownSize->reason);
    } else if (const auto tooLarge = transferTooLarge()) {
        cancelWithReason(tooLarge->reason);
        postWarning(*tooLarge);
    } else if (const auto empty = emptyTransfer()) {
        cancelWithReason(empty->reason);
    } else if (const auto nothingNew = alreadyTransferred()) {
        cancelWithReason(nothingNew->reason);
    }
}

} // namespace orvane
