#include "engine/steps/QVLVerifySourceAndDestination.h"

#include "engine/steps/QVICopyFileMetadata.h"
#include "engine/steps/QVLDuplicateArchiver.h"
#include "engine/steps/TapeMarks.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QScopeGuard>

#include <algorithm>
#include <future>
#include <sys/stat.h>

namespace orvane {

namespace {

constexpr auto kVerify = TransferAction::Verify;
constexpr std::uint64_t kFilesPerLogLine = 10'000;

bool isBadCopy(const QVIFileInfoStruct& info)
{
    return info.status == fileStatusFor(QVLErrorCode::ChecksumMismatch)
           || info.status == fileStatusFor(QVLErrorCode::DestinationChecksum);
}

} // namespace

void QVLVerifySourceAndDestination::setProgressTotalUnitCount(std::uint64_t count)
{
    m_progressRateLimiter.startWithTotalCount(count);
    QVLOperation::setProgressTotalUnitCount(count);
}

void QVLVerifySourceAndDestination::updateProgressWithCompletedUnitCount(std::uint64_t count)
{
    transferInfo().updateVerifyProgressWithChunkSize(count);
    QVLOperation::updateProgressWithCompletedUnitCount(
        m_progressRateLimiter.rateLimitedCountFromUpdate(count));
}

QString QVLVerifySourceAndDestination::logResults() const
{
    const QString segment = QString("(seg %1/%2)")
                                .arg(transferInfo().contentSegmentNumber())
                                .arg(transferInfo().contentSegmentCount());
    if (!m_isPreprocessing)
        return QString("verified %1 files %2").arg(processedFilesCount(), 7).arg(segment);
    return QString("hashed [%1 src & %2 dst] %3")
        .arg(m_preprocessedSourceFilesCount.load(), 7)
        .arg(m_preprocessedDestinationFilesCount.load(), 7)
        .arg(segment);
}

void QVLVerifySourceAndDestination::main()
{
    if (skipsVerification())
        return;
    setState(QVLTransferState::Verifying);
    sendInfoLog();
    QVITransferInfo& record = transferInfo();
    setProgressTotalUnitCount(2 * record.copiedBytesCount());
    if (auto ends = TransferEnds::opened(record)) {
        ends->pieces = m_pieces.get();
        verifySegments(*ends);
    } else {
        record.addError(ends.error());
        record.completedWithTransferState(QVLTransferState::Failed, ends.error().description);
    }
    if (isCancelledByUser())
        record.withdrawItemsNotReadBack();
    // What was not read back does not stay.
    if (m_pieces)
        m_pieces->finish(transferInfo());
    if (!isCancelled())
        completeRecord();

    sendLogMessage(logName() + " - Finished");
    if (isSpanning()) {
        sendLogMessage(QString("%1 Result - path of last item is '%2'")
                           .arg(logName(), toQString(record.pathOfLastItemInSpan())));
    }
}

/// After a copy that could not go on, or with the checksum Off.
bool QVLVerifySourceAndDestination::skipsVerification()
{
    QVITransferInfo& record = transferInfo();
    if (const auto fatal = record.containsErrorThatInvalidatesAction(kVerify)) {
        sendLogMessage(logName() + " - skipping verification.");
        setDetail(fatal->description);
        if (m_pieces)
            m_pieces->finish(transferInfo());
        return true;
    }
    if (record.shouldVerify())
        return false;
    sendLogMessage(logName() + " - skipping verification.");
    failCopiesNeverVerified();
    if (m_pieces)
        m_pieces->finish(transferInfo());
    updateProgressToFinishedUnitCount();
    completeRecord();
    return true;
}

void QVLVerifySourceAndDestination::mainWasSkipped()
{
    if (m_pieces)
        m_pieces->finish(transferInfo());
    if (isCancelledByUser() && transferInfo().shouldVerify())
        transferInfo().withdrawItemsNotReadBack();
}

void QVLVerifySourceAndDestination::verifySegments(TransferEnds& ends)
{
    QVITransferInfo& record = transferInfo();
    for (std::size_t index = 0; index < record.contentSegmentCount(); ++index) {
        if (isCancelled() || record.containsErrorThatInvalidatesAction(kVerify))
            return;
        if (!record.loadContentSegmentAtIndex(index)) {
            failToLoadSegment(index);
            return;
        }
        verifyCurrentSegment(ends);
        if (!record.updateContentSegment())
            cancelWithFatalError(record.stateDescription());
    }
}

void QVLVerifySourceAndDestination::verifyCurrentSegment(TransferEnds& ends)
{
    auto sides = transferInfo().fetchSourceAndDestinationContent(
        [this] { return isCancelled(); }, &QVLCreateChecksumOperation::skipFile);
    const auto marks = ends.tape().marks(ends, sides.destination.size(), stepForMarks());
    SegmentHashes hashes = hashSegment(ends, sides, *marks);
    compareSegment(ends, hashes, *marks);
}

TapeMarks::Step QVLVerifySourceAndDestination::stepForMarks()
{
    return {.record = transferInfo(),
            .log = [this](const QString& text) { sendLogMessage(logName() + " - " + text); },
            .stop = stopToken()};
}

/// Both sides at once, each on a thread of its own.
QVLVerifySourceAndDestination::SegmentHashes
QVLVerifySourceAndDestination::hashSegment(TransferEnds& ends, ContentSides& sides,
                                           TapeMarks& marks)
{
    auto sourceObserver = observerFor(Side::source, ends.source());
    auto destinationObserver = observerFor(Side::destination, ends.destination());
    marks.watch(sourceObserver, destinationObserver);

    m_isPreprocessing = true;
    auto hashingSources = std::async(std::launch::async, [&] {
        auto secondClasses = marks.secondClassesFor(sides.source);
        return hashSide(Side::source, std::move(sides.source), ends.source(),
                        std::move(sourceObserver), std::move(secondClasses));
    });
    SegmentHashes hashes;
    hashes.destination = hashSide(Side::destination, std::move(sides.destination),
                                  ends.destination(), std::move(destinationObserver), {});
    hashes.source = hashingSources.get();
    if (shouldSendEndOfSegmentLog())
        sendResultsLog();
    m_isPreprocessing = false;
    return hashes;
}

std::vector<QVLChecksumResult>
QVLVerifySourceAndDestination::hashSide(Side side, std::vector<const QVIFileInfoStruct*> fileInfos,
                                        TransferEnd& end,
                                        QVLCreateChecksumOperation::Observer observer,
                                        std::vector<const ChecksumClass*> secondClasses) const
{
    QVLCreateChecksumOperation hashing(side, transferInfo().checksumClass(), std::move(fileInfos),
                                       std::move(observer), end.passage(),
                                       std::move(secondClasses));
    if (m_pieces && side == Side::destination) {
        hashing.setLocate([this](FolderCursor& on, const QVIFileInfoStruct& info) {
            return m_pieces->locatePiece(on, info.destinationPath);
        });
    }
    return hashing.run(end.root(), stopToken());
}

/// A cancel stops no comparison of copies that both sides have read, also so as not to leave
/// copies that are known to be bad in place; a copy that was not read to its end on either side
/// was not read back.
void QVLVerifySourceAndDestination::compareSegment(TransferEnds& ends, SegmentHashes& hashes,
                                                   TapeMarks& marks)
{
    transferInfo().enumerateCurrentContentSegment(
        [&](QVIFileInfoStruct& info, std::size_t index, bool&) {
            if (shouldSendIntermediateResultsLogAfterIncrementingProcessedFileCount())
                sendResultsLog();
            QVLChecksumResult& source = hashes.source[index];
            QVLChecksumResult& destination = hashes.destination[index];
            if (QVLCreateChecksumOperation::shouldVerifyFile(info)
                && (!source.checksum || !destination.checksum))
                return;
            updateAndCompare(ends, info, source, destination);
            const bool hasPassed = QVLCreateChecksumOperation::shouldVerifyFile(info)
                                   && source.checksum && destination.checksum;
            marks.settle(info, index, hasPassed, source, destination);
            if (ends.pieces)
                settleCopy(info, ends);
            else if (isBadCopy(info))
                setBadCopyAside(info, ends);
        });
}

/// Detail and progress follow the end that the user follows.
QVLCreateChecksumOperation::Observer
QVLVerifySourceAndDestination::observerFor(Side side, const TransferEnd& end)
{
    const bool isFollowed = end.showsProgress();
    const auto update = [this, side, isFollowed](const QVIFileInfoStruct& info) {
        if (isFollowed)
            setDetail(toQString(lastPathComponent(info.relativePath)));
        if (shouldSendResultsLogForType(side))
            sendResultsLog();
    };
    const auto progress = [this, isFollowed](std::uint64_t bytes) {
        if (isFollowed)
            updateProgressWithCompletedUnitCount(bytes);
    };
    return {update, progress};
}

void QVLVerifySourceAndDestination::updateAndCompare(const TransferEnds& ends,
                                                     QVIFileInfoStruct& info,
                                                     QVLChecksumResult& source,
                                                     QVLChecksumResult& destination)
{
    // A copy that does not pass has not been archived, whatever the copy counted.
    const bool wasDone = info.status == FileStatus::Done;
    const auto countFailure = qScopeGuard([&] {
        if (wasDone && QVLFileInfoHasError(info))
            transferInfo().transferSize().withdrawCopiedItems(1, info.isDirectory ? 0 : info.size);
    });
    if (info.status == FileStatus::NotReached) {
        transferInfo().addError(transferErrorWithQVLErrorCode(
            QVLErrorCode::DestinationChecksum, ends.destination().origin(), kVerify));
    }
    if (!QVLCreateChecksumOperation::shouldVerifyFile(info))
        return;

    const bool hasSource = storeDigest(info, source, ends.source());
    const bool hasDestination = storeDigest(info, destination, ends.destination());
    if (!hasSource || !hasDestination
        || source.checksum->isEqualToChecksum(destination.checksum->value()))
        return;
    info.status = fileStatusFor(QVLErrorCode::ChecksumMismatch);
    transferInfo().addError(transferErrorWithQVLErrorCode(QVLErrorCode::ChecksumMismatch,
                                                          ErrorOrigin::Unknown, kVerify));
}

bool QVLVerifySourceAndDestination::storeDigest(QVIFileInfoStruct& info, QVLChecksumResult& result,
                                                const TransferEnd& end)
{
    QVITransferInfo& record = transferInfo();
    const bool isSource = end.role() == EndRole::source;
    if (result.checksum->errorCode() == 0) {
        putDigestInSlot(info, isSource ? info.kSourceDigest : info.kDestinationDigest,
                        result.checksum->value().value_or(QByteArray()));
        if (isSource)
            info.hashCreationTime = result.hashCreationTime;
        return true;
    }

    const auto code = static_cast<QVLErrorCode>(result.checksum->errorCode());
    const ErrorOrigin origin = end.origin();
    const Error cause = transferErrorWithPosixCode(result.errorNumber, origin, kVerify);
    if (invalidatesAction(cause, kVerify))
        record.addError(cause);
    else if (end.isLost(isSource ? info.sourcePath : info.destinationPath))
        record.addError(end.lostError(result.errorNumber, kVerify));
    else
        record.addError(transferErrorWithQVLErrorCode(code, origin, kVerify));
    if (info.status == FileStatus::Done)
        info.status = fileStatusFor(code);
    return false;
}

/// Without a reading back, the tape's own word is all there is to go by.
void QVLVerifySourceAndDestination::failCopiesNeverVerified()
{
    auto ends = TransferEnds::opened(transferInfo());
    if (!ends)
        return;
    const auto marks = ends->tape().marks(*ends, 0, stepForMarks());
    if (!marks->judgesUnreadCopies())
        return;
    ends->pieces = m_pieces.get();
    transferInfo().modifyContent([&](QVIFileInfoStruct& info, std::size_t, bool& stop) {
        stop = isCancelled();
        if (stop || !QVLCreateChecksumOperation::shouldVerifyFile(info))
            return;
        marks->judgeUnreadCopy(info);
        if (ends->pieces)
            settleCopy(info, *ends);
    });
}

/// With its name, size and date, a repeated transfer would take it for a good duplicate.
void QVLVerifySourceAndDestination::setBadCopyAside(QVIFileInfoStruct& info,
                                                    TransferEnds& ends) const
{
    if (transferInfo().containsErrorThatInvalidatesAction(kVerify))
        return;
    const auto place = ends.destination().root().locate(info.destinationPath);
    const auto side = ends.destination().naming();
    const auto moved = place.and_then(
        [side](const ItemPlace& item) { return QVLDuplicateArchiver::archive(item, side); });
    if (moved) {
        if (*moved)
            noteNewName(info, **moved);
        return;
    }
    sendLogMessage(QString("%1 - Couldn't move the bad copy '%2' aside: %3")
                       .arg(logName(), toQString(info.destinationPath), moved.error().description));

    // Its name may have no room for a timestamp. Another date tells it from its source as well.
    struct stat backdated = info.stat.toStat();
    --backdated.st_mtime;
    if (place)
        QVICopyFileMetadata(backdated).copyTimes(*place);
}

void QVLVerifySourceAndDestination::settleCopy(QVIFileInfoStruct& info, TransferEnds& ends)
{
    // Only a whole file has a piece.
    if (!S_ISREG(info.stat.st_mode) || info.copiedSize != info.size)
        return;
    const auto place = ends.destination().root().locate(info.destinationPath);
    if (!place) {
        failToPutInPlace(info, place.error());
        return;
    }
    const auto naming = ends.destination().naming();
    if (info.status == FileStatus::Done) {
        const auto placed =
            ends.pieces->putInPlace(*place, parentPath(info.destinationPath),
                                    QVLDuplicateArchiver::shouldArchive(info), naming);
        if (!placed) {
            ends.pieces->discard(*place);
            failToPutInPlace(info, placed.error());
        } else if (*placed) {
            transferInfo().addSetAsideItem({.path = info.relativePath, .name = **placed});
        }
        return;
    }

    // A copy that did not pass is kept, as it may be all there is, but never under its own name.
    QString label = tr("not verified");
    if (info.status == fileStatusFor(QVLErrorCode::ChecksumMismatch))
        label = tr("failed verification");
    else if (info.status == fileStatusFor(QVLErrorCode::NeverVerified))
        label = tr("never verified on tape");
    const auto kept = ends.pieces->keepAs(*place, label, naming);
    if (kept) {
        noteNewName(info, *kept);
        return;
    }
    sendLogMessage(QString("%1 - Couldn't keep the copy of '%2' that did not pass: %3")
                       .arg(logName(), toQString(info.destinationPath), kept.error().description));
}

void QVLVerifySourceAndDestination::failToPutInPlace(QVIFileInfoStruct& info, const Error& cause)
{
    if (info.status == FileStatus::Done)
        transferInfo().transferSize().withdrawCopiedItems(1, info.size);
    const Error error =
        transferErrorWithError(cause, transferInfo().destinationOrigin(), TransferAction::Copy);
    info.status = fileStatusFor(error);
    transferInfo().addError(error);
}

void QVLVerifySourceAndDestination::noteNewName(QVIFileInfoStruct& info,
                                                const std::string& name) const
{
    const std::string_view destination = info.destinationPath;
    const std::string_view relative = info.relativePath;
    const std::string original = lastPathComponent(destination);
    const std::string newDestination = joinPath(parentPath(destination), name);
    // The log names the bad copy where it now lies, in the form in which its source writes names.
    const std::string newRelative =
        joinPath(parentPath(relative),
                 QVLDuplicateArchiver::renamedLike(lastPathComponent(relative), original, name));
    if (std::max(newDestination.size(), newRelative.size()) >= QVIFileInfoStruct::kPathCapacity) {
        sendLogMessage(QString("%1 - The bad copy '%2' is now called '%3'")
                           .arg(logName(), toQString(destination), toQString(name)));
        return;
    }
    const std::string source = info.sourcePath;
    (void)info.setPaths(source, newDestination, newRelative);
}

void QVLVerifySourceAndDestination::failToLoadSegment(std::size_t index)
{
    updateProgressToFinishedUnitCount();
    cancelWithFatalError(QString("Couldn't load segment %1 for verification.").arg(index));
}

void QVLVerifySourceAndDestination::completeRecord()
{
    using enum QVLTransferState;
    QVITransferInfo& record = transferInfo();
    if (const auto fatal = record.containsErrorThatInvalidatesAction(kVerify))
        record.completedWithTransferState(Failed, detailedLocalizedDescription(*fatal));
    else
        record.completeIfActive(record.containsError() ? Warnings : Success);
}

bool QVLVerifySourceAndDestination::shouldSendResultsLogForType(Side side)
{
    auto& count =
        side == Side::source ? m_preprocessedSourceFilesCount : m_preprocessedDestinationFilesCount;
    return ++count % kFilesPerLogLine == 0;
}

bool QVLVerifySourceAndDestination::shouldSendEndOfSegmentLog() const
{
    return m_preprocessedSourceFilesCount % kFilesPerLogLine != 0
           || m_preprocessedDestinationFilesCount % kFilesPerLogLine != 0;
}

} // namespace orvane
