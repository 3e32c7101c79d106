#pragma once

#include "engine/record/QVLRateLimiter.h"
#include "engine/steps/CopyMark.h"
#include "engine/steps/QVLCreateChecksumOperation.h"
#include "engine/steps/QVLOperation.h"

#include <QCoreApplication>

#include <optional>
#include <sys/types.h>

namespace orvane {

struct TransferEnds;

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

    QString logName() const override { return "Verify"; }
    QString logResults() const override;

protected:
    void main() override;
    void mainWasSkipped() override;

private:
    using Side = QVLCreateChecksumOperation::Side;

    void verifySegments(TransferEnds& ends);
    void verifyCurrentSegment(TransferEnds& ends);
    QVLCreateChecksumOperation::Observer observerFor(Side side);
    void updateAndCompare(QVIFileInfoStruct& info, QVLChecksumResult& source,
                          QVLChecksumResult& destination);
    /// Stores the side's digest in the record, or else reports why there is none.
    bool storeDigest(QVIFileInfoStruct& info, QVLChecksumResult& result, Side side);
    /// The error of a disk's side that went away, when that is why the file could not be read.
    std::optional<Error> lostDiskSide(const QVIFileInfoStruct& info, Side side,
                                      int errorNumber) const;
    /// What became of marking a good copy on the tape.
    enum class Marking : std::uint8_t { none, marked, failed };
    Marking markingOf(const QVIFileInfoStruct& info, const Result<void>& marked) const;
    Marking markVerifiedCopy(const QVIFileInfoStruct& info, QVCChecksum& checksum,
                             FolderCursor& tape) const;
    void settleMark(const QVIFileInfoStruct& info, bool hasPassed, Marking marking,
                    QVLChecksumResult& onTape, FolderCursor& tape) const;
    /// The marks of a retrieve's files on the tape; none for a record that is not verified.
    std::vector<copyMark::Mark> archivedMarks(const std::vector<const QVIFileInfoStruct*>& onTape,
                                              FolderCursor& tape) const;
    std::vector<const ChecksumClass*>
    secondClassesFor(const std::vector<copyMark::Mark>& marks) const;
    void holdToArchivedMark(QVIFileInfoStruct& info, QVLChecksumResult& onTape,
                            const copyMark::Mark& mark);
    void failNeverVerified(QVIFileInfoStruct& info);
    void failCopiesNeverVerified();
    void setBadCopyAside(QVIFileInfoStruct& info, FolderCursor& destination) const;
    /// The record names the copy where it is now, so that the log does.
    void noteNewName(QVIFileInfoStruct& info, const std::string& name) const;
    void failToLoadSegment(std::size_t index);
    void completeRecord();

    bool shouldSendResultsLogForType(Side side);
    bool shouldSendEndOfSegmentLog() const;

    /// The folders of the disk's side, and their devices when verification began; none for a
    /// folder that was already gone.
    std::vector<std::pair<std::string, std::optional<dev_t>>> m_diskRoots;
    QVLRateLimiter m_progressRateLimiter; ///< Fed by the tape's side alone.
    std::atomic<bool> m_isPreprocessing = false;
    std::atomic<std::uint64_t> m_preprocessedSourceFilesCount = 0;
    std::atomic<std::uint64_t> m_preprocessedDestinationFilesCount = 0;
};

} // namespace orvane
