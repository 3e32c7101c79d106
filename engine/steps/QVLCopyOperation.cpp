#include "engine/steps/QVLCopyOperation.h"

#include "engine/record/EngineNotifications.h"
#include "engine/steps/ItemCopier.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ValueTransformers.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <QScopeGuard>

namespace orvane {

namespace {

/// The first writes only fill the drive's buffer, so the step is "Preparing" until after them.
constexpr int kIncrementsWhilePreparing = 3;

} // namespace

void QVLCopyOperation::setProgressTotalUnitCount(std::uint64_t count)
{
    m_progressRateLimiter.startWithTotalCount(count);
    QVLOperation::setProgressTotalUnitCount(count);
}

void QVLCopyOperation::updateProgressWithCompletedUnitCount(std::uint64_t count)
{
    transferInfo().updateCopyProgressWithChunkSize(count);
    QVLOperation::updateProgressWithCompletedUnitCount(
        m_progressRateLimiter.rateLimitedCountFromUpdate(count));
}

void QVLCopyOperation::handleLTFSCommandErrorNotification(const Error& error)
{
    updateProgressToFinishedUnitCount();
    transferInfo().completedWithTransferState(
        QVLTransferState::FatalError,
        detailedLocalizedDescription(error, m_ends.destination().isWriteProtected()));
    transferInfo().addError(error);
    cancelWithFatalError(error.description);
}

bool QVLCopyOperation::createDirectoryForPath(const std::string& path,
                                              const QVIFileInfoStruct* info)
{
    // By path: neither end needs to be open for it.
    return m_ends.destination().createFolderForPath(path, info);
}

QString QVLCopyOperation::logDescription() const
{
    if (!isSpanning())
        return QVLOperation::logDescription();
    return QString("Start Spanning part %1...").arg(transferInfo().spanningInfos().size() + 1);
}

QString QVLCopyOperation::logResults() const
{
    return QString("Processed %1 files (%2%) (seg %3/%4)")
        .arg(processedFilesCount(), 7)
        .arg(progress().fractionCompleted() * 100, 3, 'f', 4)
        .arg(transferInfo().contentSegmentNumber())
        .arg(transferInfo().contentSegmentCount());
}

void QVLCopyOperation::main()
{
    QVITransferInfo& record = transferInfo();
    if (record.bytesOnSource() == kUnknownSize) {
        const Error error = transferErrorWithQVLErrorCode(
            QVLErrorCode::CouldNotCountSource, record.destinationOrigin(), TransferAction::Copy);
        fail(error, "source could not be initialised", detailedLocalizedDescription(error));
        return;
    }

    setState(QVLTransferState::Preparing);
    sendInfoLog();
    const Clock::TimePoint start = Clock::now();
    record.startTrackingProgressWithTotalUnitCount(record.bytesToCopy());
    setProgressTotalUnitCount(record.bytesToCopy());
    copyFiles();
    // The verification puts the copies in place; without it, they do not stay.
    if (m_pieces && (isCancelled() || state() == QVLTransferState::FatalError))
        m_pieces->finish(transferInfo());
    completeRecord();
    logOutcome(std::chrono::duration<double>(Clock::now() - start).count());
}

void QVLCopyOperation::copyFiles()
{
    const auto closeEnds = qScopeGuard([this] { m_ends.close(); });
    auto readerCursor = createRootDirectoryOnDestination().and_then(
        [this] { return m_ends.source().root().duplicate(); });
    if (!readerCursor) {
        const Error& error = readerCursor.error();
        // The reason of a system error is only the name that it is about.
        const QString reason = error.domain == QVLErrorDomain ? error.reason : error.description;
        updateProgressToFinishedUnitCount();
        fail(error, reason, reason);
        postWarning(error);
        return;
    }

    if (m_pieces) {
        // What a retrieve that was cut off left goes before this one adds to it.
        RetrievePieces::tidyCutOffRetrieves([](const QString& text) { sendLogMessage(text); });
        m_ends.pieces = m_pieces.get();
    }
    sendLogMessage(logName() + " will enumerate items.");
    QVITransferInfo& record = transferInfo();
    bool goesOn = true;
    for (std::size_t index = 0; goesOn && index < record.contentSegmentCount(); ++index) {
        if (!record.loadContentSegmentAtIndex(index))
            break;
        goesOn = copySegment(*readerCursor);
        if (!record.updateContentSegment())
            break;
    }

    if (record.hasContentFailed())
        cancelWithFatalError(record.stateDescription());
    // A cancel skips the verification, so nothing that this step copied has been read back.
    if (isCancelledByUser() && record.shouldVerify())
        record.withdrawItemsNotReadBack();
    if (!isCancelled())
        finishCopy();
}

/// Opens both ends, the destination's with its root made as that end makes it.
Result<void> QVLCopyOperation::createRootDirectoryOnDestination()
{
    return m_ends.prepare();
}

bool QVLCopyOperation::copySegment(FolderCursor& readerCursor)
{
    if (m_isDestinationFull) {
        std::ranges::for_each(transferInfo().currentSegment(),
                              [this](QVIFileInfoStruct& info) { leaveForFullTape(info); });
        return true;
    }
    ItemCopier copier(transferInfo(), m_ends, readerCursor, stopToken(),
                      [this](std::uint64_t bytes) {
                          incrementProgress();
                          updateProgressWithCompletedUnitCount(bytes);
                      });
    for (QVIFileInfoStruct& info : transferInfo().currentSegment()) {
        if (isCancelled())
            return false;
        if (m_isDestinationFull)
            leaveForFullTape(info);
        else if (info.status == FileStatus::NotReached && !copyItem(copier, info))
            return false;
    }
    return true;
}

bool QVLCopyOperation::copyItem(ItemCopier& copier, QVIFileInfoStruct& info)
{
    if (!info.isDirectory && !info.isSymLink)
        setDetail(toQString(lastPathComponent(info.relativePath)));
    const Result<void> copied = copier.copy(info);
    if (!copied && isCancelled())
        return false;

    incrementProgress();
    if (shouldSendIntermediateResultsLogAfterIncrementingProcessedFileCount())
        sendResultsLog();
    if (!copied) {
        info.status = fileStatusFor(copied.error());
        transferInfo().addError(copied.error());
        m_isDestinationFull = m_ends.destination().isFull(copied.error());
        if (m_isDestinationFull)
            sendLogMessage(logName() + " - The tape is full; no more items are written to it.");
        return !invalidatesAction(copied.error(), TransferAction::Copy);
    }
    info.status = FileStatus::Done;
    info.copiedSize = info.size;
    transferInfo().incrementItemCountAndBytesCopied(info.isDirectory ? 0 : info.size);
    return true;
}

void QVLCopyOperation::finishCopy()
{
    const TransferEnd& destination = m_ends.destination();
    const auto finished = destination.finishCopy();
    if (finished)
        return;
    const Error& error = finished.error();
    transferInfo().addError(
        transferErrorWithError(error, destination.origin(), TransferAction::Copy));
    cancelWithFatalError(
        tr("Couldn't write the files to the destination: %1").arg(error.description));
}

void QVLCopyOperation::incrementProgress()
{
    if (m_stateChangeCounter <= kIncrementsWhilePreparing
        && ++m_stateChangeCounter > kIncrementsWhilePreparing)
        setState(QVLTransferState::Copying);
}

void QVLCopyOperation::fail(const Error& error, const QString& detail, const QString& reason)
{
    transferInfo().addError(error);
    setDetail(detail);
    setState(QVLTransferState::FatalError);
    transferInfo().completedWithTransferState(QVLTransferState::Failed, reason);
}

void QVLCopyOperation::leaveForFullTape(QVIFileInfoStruct& info) const
{
    if (info.status == FileStatus::NotReached)
        info.status = fileStatusForErrno(ENOSPC);
}

void QVLCopyOperation::completeRecord()
{
    QVITransferInfo& record = transferInfo();
    if (const auto fatal = record.containsErrorThatInvalidatesAction(TransferAction::Copy)) {
        record.completedWithTransferState(
            QVLTransferState::Failed,
            detailedLocalizedDescription(*fatal, m_ends.destination().isWriteProtected()));
    } else if (m_isDestinationFull && !record.isSpanning() && !spanToNextTape()) {
        const std::uint64_t archived = record.transferSize().part().itemsCopied;
        record.completedWithTransferState(
            QVLTransferState::Failed,
            tr("The tape is full. Items of this archive on it: %1.").arg(archived));
    } else if (record.containsError()) {
        record.completeIfActive(QVLTransferState::Warnings);
    }
}

bool QVLCopyOperation::spanToNextTape()
{
    QVITransferInfo& record = transferInfo();
    if (!record.isSpanningAllowed() || !record.isSpanningPossible())
        return false;
    const Error question = programError(
        QVLErrorCode::DestinationFull, tr("The tape is full"),
        tr("%1 is full sooner than expected. You can insert the next tape. Add a label like "
           "production ID or project name to keep track of your tapes:")
            .arg(record.drive()->name()));
    const AppWarningAnswer answer = askUser({
        .error = question,
        .customAlert = true,
        .buttonTitles = {tr("Continue"), tr("Cancel")},
        .localizedLabel = tr("Label:"),
    });
    if (answer.returnCode != kFirstButtonReturnCode)
        return false;

    const QString label = answer.textField;
    record.setSpanning(true);
    record.setMediaPoolName(label);
    sendLogMessage(QString("%1 - Start Spanning with label: %2.").arg(logName(), label));
    if (m_onIsSpanningTransfer)
        m_onIsSpanningTransfer();
    return true;
}

void QVLCopyOperation::logOutcome(double seconds)
{
    QVITransferInfo& record = transferInfo();
    const std::uint64_t bytes = record.completedBytesInTransfer();
    sendResultsLog();
    sendLogMessage(QString("%1 - Finished (%2 items processed, %3 duplicate items skipped)")
                       .arg(logName(), QString::number(processedFilesCount()),
                            QString::number(record.duplicateFileCount())));
    sendLogMessage(QString("%1 Result - %2 (%3 bytes) copied in %4")
                       .arg(logName(),
                            QVIDiskSpaceToStringValueTransformer::transformedValue(bytes),
                            QString::number(bytes),
                            QVITimeToStringValueTransformer::transformedValue(seconds)));
    if (isSpanning()) {
        sendLogMessage(QString("%1 Result - path of last item is '%2'")
                           .arg(logName(), toQString(record.pathOfLastItemInSpan())));
    }
}

} // namespace orvane
