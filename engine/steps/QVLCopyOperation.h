#pragma once

#include "engine/record/QVLRateLimiter.h"
#include "engine/steps/ItemCopier.h"
#include "engine/steps/QVLOperation.h"

namespace orvane {

/// Copies every planned item, for an archive and a retrieve alike, and notes in each file record
/// what became of it. It computes no checksum: verification reads both sides again.
class QVLCopyOperation : public QVLOperation {
    Q_DECLARE_TR_FUNCTIONS(QVLCopyOperation)

public:
    using QVLOperation::QVLOperation;

    /// Called on the step's thread when the user has chosen to span.
    void setOnIsSpanningTransfer(std::function<void()> block)
    {
        m_onIsSpanningTransfer = std::move(block);
    }

    /// A retrieve's, for the copies that it writes.
    void setPieces(std::shared_ptr<RetrievePieces> pieces) { m_pieces = std::move(pieces); }

    void setProgressTotalUnitCount(std::uint64_t count) override;
    void updateProgressWithCompletedUnitCount(std::uint64_t count) override;
    void handleLTFSCommandErrorNotification(const Error& error) override;

    /// Creates, by path, the folder that a retrieved record needs, or the destination's twin of a
    /// folder of an archive's source. The copy itself works through open folders instead.
    bool createDirectoryForPath(const std::string& path, const QVIFileInfoStruct* info);

    QString logName() const override { return "Copying"; }
    QString logDescription() const override;
    QString logResults() const override;

protected:
    void main() override;

private:
    void copyFiles();
    Result<void> createRootDirectoryOnDestination();
    /// Returns whether the walk goes on.
    bool copySegment(FolderCursor& readerCursor);
    bool copyItem(ItemCopier& copier, QVIFileInfoStruct& info);
    void finishCopy();
    void incrementProgress();
    void fail(const Error& error, const QString& detail, const QString& reason);
    void completeRecord();
    /// Where spanning is allowed and possible, offers the next tape for what a tape that filled
    /// early had no room for, as the plan would have. Returns whether the user took it.
    bool spanToNextTape();
    /// The items that the full destination had no room for.
    void leaveForFullTape(QVIFileInfoStruct& info) const;
    void logOutcome(double seconds);

    /// Open while the items are copied.
    TransferEnds m_ends{transferInfo()};
    QVLRateLimiter m_progressRateLimiter;
    int m_stateChangeCounter = 0;
    /// Set at the first write that found no room: nothing more is tried there.
    bool m_isDestinationFull = false;
    std::function<void()> m_onIsSpanningTransfer;
    std::shared_ptr<RetrievePieces> m_pieces;
};

} // namespace orvane
