#pragma once

#include "engine/record/QVLRateLimiter.h"
#include "engine/steps/QVLCreateChecksumOperation.h"
#include "engine/steps/QVLOperation.h"
#include "engine/steps/TapeMarks.h"

#include <QCoreApplication>

#include <optional>
#include <sys/types.h>

namespace orvane {

/// Reads every copied file back from both media, segment by segment and both sides at once, and
/// compares the checksums. Only this step gives a copied transfer the state Success.
class QVLVerifySourceAndDestination : public QVLOperation {
    Q_DECLARE_TR_FUNCTIONS(QVLVerifySourceAndDestination)

public:
    using QVLOperation::QVLOperation;

    void setProgressTotalUnitCount(std::uint64_t count) override;
    void updateProgressWithCompletedUnitCount(std::uint64_t count) override;

    static bool shouldSetWarningFor(const QVIFileInfoStruct& info)
    {
        return QVLFileInfoHasError(info);
    }

    /// A retrieve's, whose copies this step puts in place.
    void setPieces(std::shared_ptr<RetrievePieces> pieces) { m_pieces = std::move(pieces); }

    QString logName() const override { return "Verify"; }
    QString logResults() const override;

protected:
    void main() override;
    void mainWasSkipped() override;

private:
    using Side = QVLCreateChecksumOperation::Side;
    using ContentSides = ContentSegments::Sides;
    /// One result of each side for each record of the segment.
    struct SegmentHashes {
        std::vector<QVLChecksumResult> source;
        std::vector<QVLChecksumResult> destination;
    };

    /// Whether the step has nothing to read back, having settled the record for that.
    bool skipsVerification();
    void verifySegments(TransferEnds& ends);
    void verifyCurrentSegment(TransferEnds& ends);
    TapeMarks::Step stepForMarks();
    SegmentHashes hashSegment(TransferEnds& ends, ContentSides& sides, TapeMarks& marks);
    std::vector<QVLChecksumResult> hashSide(Side side,
                                            std::vector<const QVIFileInfoStruct*> fileInfos,
                                            TransferEnd& end,
                                            QVLCreateChecksumOperation::Observer observer,
                                            std::vector<const ChecksumClass*> secondClasses) const;
    void compareSegment(TransferEnds& ends, SegmentHashes& hashes, TapeMarks& marks);
    QVLCreateChecksumOperation::Observer observerFor(Side side, const TransferEnd& end);
    void updateAndCompare(const TransferEnds& ends, QVIFileInfoStruct& info,
                          QVLChecksumResult& source, QVLChecksumResult& destination);
    /// Stores the end's digest in the record, or else reports why there is none: an end that
    /// went away, where that is why the file could not be read.
    bool storeDigest(QVIFileInfoStruct& info, QVLChecksumResult& result, const TransferEnd& end);
    void failCopiesNeverVerified();
    void setBadCopyAside(QVIFileInfoStruct& info, TransferEnds& ends) const;
    /// Puts a retrieve's copy in place once it has passed, or else keeps it under a name that
    /// says what it is.
    void settleCopy(QVIFileInfoStruct& info, TransferEnds& ends);
    void failToPutInPlace(QVIFileInfoStruct& info, const Error& cause);
    /// The record names the copy where it is now, so that the log does.
    void noteNewName(QVIFileInfoStruct& info, const std::string& name) const;
    void failToLoadSegment(std::size_t index);
    void completeRecord();

    bool shouldSendResultsLogForType(Side side);
    bool shouldSendEndOfSegmentLog() const;

    QVLRateLimiter m_progressRateLimiter; ///< Fed by the tape's side alone.
    std::atomic<bool> m_isPreprocessing = false;
    std::atomic<std::uint64_t> m_preprocessedSourceFilesCount = 0;
    std::atomic<std::uint64_t> m_preprocessedDestinationFilesCount = 0;
    std::shared_ptr<RetrievePieces> m_pieces;
};

} // namespace orvane
