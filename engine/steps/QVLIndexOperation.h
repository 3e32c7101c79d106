#pragma once

#include "engine/record/QVLStringCompare.h"
#include "engine/steps/DestinationClaims.h"
#include "engine/steps/ExcludedFolders.h"
#include "engine/steps/QVLOperation.h"

namespace orvane {

/// Plans an archive: decides item by item what this tape receives and writes the file records.
/// When the source does not fit it asks whether to span tapes, and waits for the answer.
///
/// Every leaf that needs no further tape gets its spanning mark, also one that is skipped or fails.
class QVLIndexOperation : public QVLOperation {
    Q_DECLARE_TR_FUNCTIONS(QVLIndexOperation)

public:
    using QVLOperation::QVLOperation;

    /// Called on the step's thread when the user has chosen to span.
    void setOnIsSpanningTransfer(std::function<void()> block)
    {
        m_onIsSpanningTransfer = std::move(block);
    }

    QString logName() const override { return "Indexing"; }
    QString logResults() const override;

protected:
    void main() override;
    virtual void indexSelection();
    virtual void analyzeIndex();

    /// Writes the item's record. Returns false when the plan could not be saved.
    bool updateWithFileItem(QVTLTFSFileItem& item);
    void skipItem(QVTLTFSFileItem& item);
    /// Marks an item of the source's tree as belonging to this tape, so that the next one of a
    /// spanning archive leaves it out.
    virtual void markAsPlanned(QVTLTFSFileItem& item);
    /// Fails a record whose destination another record has taken already.
    virtual void claimDestination(QVIFileInfoStruct& info);
    void failClaim(QVIFileInfoStruct& info, const Error& error);
    DestinationClaims& claims() { return m_claims; }
    bool shouldSkipFileAtPath(std::string_view path) const;
    /// Counts the item against the free space, unless it is a duplicate; false when it overflows.
    bool reserveSpaceFor(const QVTLTFSFileItem& item, std::uint64_t freeBytes);

    // Each of these is the error when its condition holds.
    std::optional<Error> cannotCalculateDestinationCapacity() const;
    std::optional<Error> transferTooLarge() const;
    std::optional<Error> emptyTransfer() const;
    std::optional<Error> alreadyTransferred() const;

private:
    bool isLeftOut(const QVTLTFSFileItem& item, const ExcludedFolders& excluded) const;
    bool isEmptyDirectoryAtPath(const std::string& path) const;
    void countRecord(const QVIFileInfoStruct& info);
    bool saveSegment();
    void finishPlan();
    void continueOnFurtherTapes(const Error& tooLarge);
    void askWhetherToSpan(const Error& tooLarge);
    std::uint64_t tapeFreeSizeInBytes() const;

    std::function<void()> m_onIsSpanningTransfer;
    const QVLStringCompare m_blacklist;
    DestinationClaims m_claims;
    std::vector<SkippedFile> m_skippedFiles;

    bool m_sourceTooLarge = false;
    std::uint64_t m_reservedBytesCount = 0;
    std::uint64_t m_processItemCount = 0;
    std::uint64_t m_missingItemCount = 0; ///< Planned items that the destination lacks.
    std::uint64_t m_duplicateItemCount = 0;
    std::uint64_t m_duplicateBytesCount = 0;
    std::uint64_t m_copyBytesCount = 0;
};

} // namespace orvane
