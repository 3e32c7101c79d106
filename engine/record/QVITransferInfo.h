#pragma once

#include "Core/QVCChecksum.h"
#include "engine/record/ContentSegments.h"
#include "engine/record/LateWarnings.h"
#include "engine/record/QVITransferNode.h"
#include "engine/record/QVLDriveFolder.h"
#include "engine/record/QVLTransferProgress.h"
#include "engine/record/QVLTransferState.h"
#include "engine/record/SpannedArchive.h"
#include "platform/Directory.h"
#include "platform/Files.h"
#include "tapekit/catalog/CatalogListing.h"

#include <QCoreApplication>
#include <QDateTime>

#include <atomic>
#include <map>

namespace orvane {

class QVTLTFSFileItem;

/// An item that a skip list left out.
struct SkippedFile {
    std::string path;
    std::uint64_t size = 0;
};

/// An earlier item of the destination that a new one took the name of, kept beside it.
struct SetAsideItem {
    std::string path;           ///< The new item's, as the log names items.
    std::string name;           ///< The earlier item's name now.
    bool wasUnverified = false; ///< It was a copy that its own transfer never read back.
};

/// The record of one transfer, or of one tape's part of it: what goes where, how far it has come
/// and what went wrong. The transfer controller owns it. File records and skipped files belong to
/// the step that is running; everything else is for any thread.
class QVITransferInfo : public ContentSegments {
    Q_DECLARE_TR_FUNCTIONS(QVITransferInfo)

public:
    /// One of the two is the tape's QVLDriveFolder, and the other a disk's folder: each answers for
    /// its own end. The drive becomes reserved for this type.
    QVITransferInfo(QVLTransferType type, std::shared_ptr<QVLFolder> sourceFolder,
                    std::shared_ptr<QVLFolder> destinationFolder);
    ~QVITransferInfo() override;

    // What goes where

    QVLTransferType type() const { return m_type; }
    bool isArchive() const { return m_type == QVLTransferType::Archive; }
    const std::shared_ptr<QVLFolder>& sourceFolder() const { return m_sourceFolder; }
    const std::shared_ptr<QVLFolder>& destinationFolder() const { return m_destinationFolder; }
    QVLFolder& diskFolder() const { return m_diskFolder; }
    QVLDriveFolder& tapeFolder() const { return m_tapeFolder; }
    const std::shared_ptr<QVTLTODrive>& drive() const { return m_tapeFolder.drive(); }
    /// The tape's information, as from QVTLTODrive::tapeInfo().
    QVariantMap userInfo() const { return m_tapeFolder.userInfo(); }
    /// The tape's name and barcode, which find its catalogue.
    const catalog::TapeIdentity& tape() const { return m_tapeFolder.tape(); }
    ErrorOrigin sourceOrigin() const { return m_sourceFolder->origin(); }
    ErrorOrigin destinationOrigin() const { return m_destinationFolder->origin(); }

    const std::string& sourceRootPath() const { return m_sourceFolder->path(); }
    /// An archive's selected paths; none for a retrieve.
    QVLFolder::Paths sourceRootPaths() const;
    /// The source's selected paths, or else its root.
    QVLFolder::Paths selection() const;
    /// Visits everything below the selection, until the visitor stops.
    void enumerateSelection(const DirectoryVisitor& visit) const;
    const std::string& destinationRootPath() const { return m_destinationRootPath; }
    /// Whether the source's or the destination's root lies at or below the path, by whole
    /// components, such as a drive's mount path. An empty path holds neither.
    bool hasRootAtOrBelow(const std::string& path) const;
    const std::string& tapeMountPath() const { return m_tapeFolder.path(); }

    /// The root of the mounted tape, which cannot be unmounted while this is open. Fails with
    /// DriveUnmounted, which invalidates every action, unless it is the transfer's own cartridge.
    Result<Directory> openTapeRoot() const;

    const QString& sourceName() const { return m_sourceName; }
    const QString& sourceRootDescription() const { return m_sourceName; }
    QString destinationName() const { return m_destinationFolder->name(); }
    const QString& prettyDestinationFolderName() const { return m_prettyDestinationFolderName; }
    std::string prettyTapeRelativeSubPath() const;
    QString transferDescription() const;
    QString description() const;

    // The settings as they were when the record was made

    const ChecksumClass& checksumClass() const { return m_checksumClass; }
    QString checksumPrettyName() const { return m_checksumClass.prettyName; }
    bool shouldVerify() const;
    bool shouldRetrieveWithFullPath() const { return m_shouldRetrieveWithFullPath; }

    // State

    QVLTransferState transferState() const { return status().state; }
    QString stateDescription() const { return status().description; }
    /// Invalid until then.
    QDateTime startDate() const { return status().startDate; }
    QDateTime endDate() const { return status().endDate; }
    void updatePropertiesForTransferWillStart();
    /// Has no effect once the file records have failed: the transfer stays Failed.
    void completedWithTransferState(QVLTransferState state, const QString& description = {});
    /// Ends a record that is still Active; any other keeps its state and gets a new end date.
    void completeIfActive(QVLTransferState state);
    /// Adds the error. A record that has Success or Warnings ends with Warnings, and gives the
    /// error as a reason.
    void turnSuccessIntoWarnings(const Error& error);
    /// What turnSuccessIntoWarnings() makes of a transfer with this state and reason.
    static LateWarnings::Outcome withWarning(QVLTransferState state, const QString& reason,
                                             const Error& error);
    /// For work that may warn once the transfer has ended.
    const std::shared_ptr<LateWarnings>& lateWarnings() const { return m_lateWarnings; }
    bool hasContentFailed() const { return status().hasContentFailed; }
    /// The tape's index was not written, so of the items that this part copied only those for which
    /// `isOnTape` answers yes are archived; the others become NotInTapeIndex. Ends the record with
    /// Failed and the reason, after any earlier one. Returns the destination paths of the items
    /// that it withdrew.
    std::vector<std::string>
    withdrawItemsNotOnTape(const std::function<bool(const QVIFileInfoStruct&)>& isOnTape,
                           const QString& reason);
    /// After a cancel: the copies that were not read back and compared become NotVerifiedCancelled,
    /// so that none of them counts as transferred.
    void withdrawItemsNotReadBack();
    /// Says in the reason how many items failed, and ends with Failed a transfer in which none
    /// arrived. Items that go on to the next tape have not failed.
    void settleOutcome();

    // Errors

    void addError(const Error& error);
    void addErrorsFromArray(const std::vector<Error>& errors);
    std::uint64_t errorCount() const;
    bool containsError() const { return errorCount() > 0; }
    /// The first thousand. What became of each item is in its file record.
    std::vector<Error> errors() const;
    /// The first such error.
    std::optional<Error> containsErrorThatInvalidatesAction(TransferAction action) const;

    // The plan

    /// Appends a record for the item to the segment in memory. An item that could not be read, or
    /// whose paths do not fit, has failed already: its status says so and the error is added.
    QVIFileInfoStruct& addFileItem(QVTLTFSFileItem& item);
    /// An archive's items, in the order of their records, counted from 0.
    std::size_t plannedItemCount() const { return m_plannedItems.size(); }
    const QVTLTFSFileItem& plannedItem(std::size_t index) const
    {
        return *m_plannedItems.at(index);
    }
    const std::vector<SkippedFile>& skippedFiles() const { return m_skippedFiles; }
    void setSkippedFiles(std::vector<SkippedFile> files) { m_skippedFiles = std::move(files); }
    /// In the order of the copies. The copy step adds them, and the log names each.
    const std::vector<SetAsideItem>& setAsideItems() const { return m_setAsideItems; }
    void addSetAsideItem(SetAsideItem item) { m_setAsideItems.push_back(std::move(item)); }
    /// Of an item that failed because another took its name on the tape, that other's source.
    /// Such items are few, so each is kept for the log.
    void setNameTakenBy(const std::string& sourcePath, std::string holderPath)
    {
        m_namesTaken.insert_or_assign(sourcePath, std::move(holderPath));
    }
    std::optional<std::string> nameTakenBy(const std::string& sourcePath) const;

    // Counters. They are about this tape's part unless they say otherwise.

    QVLTransferSize& transferSize() const { return m_sourceFolder->transferSize(); }
    std::uint64_t itemsOnSource() const { return transferSize().itemsOnSource(); }
    std::uint64_t bytesOnSource() const { return transferSize().bytesOnSource(); }
    std::uint64_t itemsToProcess() const { return transferSize().part().itemsToProcess; }
    std::uint64_t bytesToCopy() const { return transferSize().part().bytesToCopy; }
    std::uint64_t completedItemCount() const { return transferSize().part().processedItems(); }
    std::uint64_t copiedBytesCount() const { return transferSize().part().bytesCopied; }
    std::uint64_t duplicateFileCount() const { return transferSize().part().duplicateItems; }
    std::uint64_t duplicateBytesCount() const { return transferSize().part().duplicateBytes; }
    std::uint64_t itemsSkippedInSpan() const { return m_itemsSkippedInSpan; }
    std::uint64_t bytesSkippedInSpan() const { return m_bytesSkippedInSpan; }
    std::uint64_t totalItemsSkipped() const { return transferSize().totalSkippedItemCount(); }
    std::uint64_t completedBytesInTransfer() const
    {
        return transferSize().processedByteCountInTransfer();
    }
    std::uint64_t itemsSelected() const;
    std::uint64_t itemsRemaining() const;

    void updateItemsToProcess(std::uint64_t items) { transferSize().updateItemsToProcess(items); }
    void updateBytesToCopy(std::uint64_t bytes);
    void updateDuplicateItemCount(std::uint64_t items, std::uint64_t bytes)
    {
        transferSize().updateDuplicateItems(items, bytes);
    }
    void updateItemsSkipped(std::uint64_t items);
    void updateBytesSkipped(std::uint64_t bytes);
    void incrementItemCountAndBytesCopied(std::uint64_t bytes)
    {
        transferSize().incrementItemCountWithBytesCopied(bytes);
    }

    // Spanning

    bool isSpanning() const { return transferSize().isSpanning(); }
    void setSpanning(bool isSpanning) { transferSize().setSpanning(isSpanning); }
    bool isSpanningAllowed() const { return m_sourceFolder->isSpanningAllowed(); }
    bool isSpanningPossible() const { return m_sourceFolder->isSpanningPossible(); }
    bool continueSpanning() const { return isSpanning() && transferSize().isIncompleteTransfer(); }
    /// Whether the archive goes on on a further tape once this part has ended in its final state.
    bool willContinueSpanning() const;
    /// What this part, in its final state, makes of the whole archive; none unless it spans.
    std::optional<SpannedArchive::Outcome> spanningOutcome() const;
    QList<QVariantMap> spanningInfos() const { return transferSize().spanningInfos(); }
    QString spanningMediaPoolName() const { return transferSize().spanningMediaPoolName(); }
    /// An empty name becomes one with the date.
    void setMediaPoolName(const QString& name);
    /// Hands the planned items that the copy did not reach, or for which the tape had no room, on
    /// to the next tape. The last part ends with Warnings when any part had a failed item.
    void settleSpanningPart();

    // Progress

    QVLTransferProgress& transferProgress() { return m_transferProgress; }
    const QVLTransferProgress& transferProgress() const { return m_transferProgress; }
    void startTrackingProgressWithTotalUnitCount(std::uint64_t bytes)
    {
        m_transferProgress.startTrackingProgressWithTotalUnitCount(bytes, shouldVerify());
    }
    void updateCopyProgressWithChunkSize(std::uint64_t bytes)
    {
        m_transferProgress.updateCopyProgressWithChunkSize(bytes);
    }
    void updateVerifyProgressWithChunkSize(std::uint64_t bytes)
    {
        m_transferProgress.updateVerifyProgressWithChunkSize(bytes);
    }

    const std::shared_ptr<QVITransferNode>& connectInfoNode() const { return m_connectInfoNode; }
    void setOperationState(QVLTransferState state) { m_connectInfoNode->setState(state); }
    void incrementCompletedUnitCount(std::uint64_t count);
    void updateUnitCountToFinishedUnitCount() { m_connectInfoNode->finishUnitCount(); }

    // After the copy

    /// Whether another transfer waits for the same drive.
    bool moreTransfersAreQueued() const { return m_moreTransfersAreQueued; }
    void setMoreTransfersAreQueued(bool areQueued) { m_moreTransfersAreQueued = areQueued; }
    bool shouldUnmountAfterTransfer() const;
    bool shouldUnloadAfterTransfer() const;
    /// After an archive, which wrote to the tape.
    bool shouldUpdateMAMAfterTransfer() const { return isArchive(); }
    /// Whether this transfer has unmounted the tape and ltfs has ended well.
    bool didUnmountTape() const { return m_didUnmountTape; }
    void setDidUnmountTape() { m_didUnmountTape = true; }
    /// The folders of the tape's catalogue that the re-index was to bring up to date, as they were
    /// before it: what the catalogue goes back to when the tape's index turns out not to hold
    /// anything of this part. Set by the re-index step, read by the later steps.
    const catalog::CatalogListing& catalogBeforeReindex() const { return m_catalogBeforeReindex; }
    void setCatalogBeforeReindex(catalog::CatalogListing listing)
    {
        m_catalogBeforeReindex = std::move(listing);
    }

    QString clarivoScore() const { return status().clarivoScore; }
    double clarivoRawScore() const { return status().clarivoRawScore; }
    void setClarivoScore(const QString& score, double rawScore);
    /// Where the transfer log was written; empty until it is.
    std::string transferLogFilePath() const { return status().transferLogFilePath; }
    void setTransferLogFilePath(const std::string& path);

private:
    struct Status {
        QVLTransferState state = QVLTransferState::None;
        QString description;
        QDateTime startDate;
        QDateTime endDate;
        bool hasContentFailed = false;
        QString clarivoScore;
        double clarivoRawScore = 0;
        std::string transferLogFilePath;
    };

    Status status() const;
    // These take the lock as held.
    void completeLocked(QVLTransferState state, const QString& description);
    void addErrorLocked(const Error& error);

    void contentFailed(const Error& error) override;
    bool storePaths(QVIFileInfoStruct& info, const QVTLTFSFileItem& item) const;
    void failPlannedItem(QVIFileInfoStruct& info, int errorNumber);
    QString ejectSetting() const;

    const QVLTransferType m_type;
    const std::shared_ptr<QVLFolder> m_sourceFolder;
    const std::shared_ptr<QVLFolder> m_destinationFolder;
    QVLDriveFolder& m_tapeFolder;
    QVLFolder& m_diskFolder;
    const std::string m_destinationRootPath;
    const QString m_sourceName;
    const QString m_prettyDestinationFolderName;
    const ChecksumClass& m_checksumClass;
    const bool m_shouldRetrieveWithFullPath;
    std::shared_ptr<QVITransferNode> m_connectInfoNode;
    QVLTransferProgress m_transferProgress;

    std::vector<QVTLTFSFileItem*> m_plannedItems; ///< An archive's, in the order of their records.
    std::vector<SkippedFile> m_skippedFiles;
    std::vector<SetAsideItem> m_setAsideItems;
    std::map<std::string, std::string> m_namesTaken;
    std::atomic<std::uint64_t> m_itemsSkippedInSpan = 0;
    std::atomic<std::uint64_t> m_bytesSkippedInSpan = 0;
    std::atomic<bool> m_moreTransfersAreQueued = false;
    std::atomic<bool> m_didUnmountTape = false;
    catalog::CatalogListing m_catalogBeforeReindex;
    const std::shared_ptr<LateWarnings> m_lateWarnings = std::make_shared<LateWarnings>(*this);

    mutable std::mutex m_mutex; // Guards all that follows.
    Status m_status;
    std::vector<Error> m_errors;
    std::uint64_t m_errorCount = 0;
    std::optional<Error> m_invalidatingError;
};

/// What QVTLTODrive::driveTransferType() is while transfers of this type have the drive.
constexpr int driveTransferTypeFor(QVLTransferType type)
{
    return type == QVLTransferType::Archive ? 1 : 2;
}

} // namespace orvane
