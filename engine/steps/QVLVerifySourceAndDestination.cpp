#include "engine/steps/QVLVerifySourceAndDestination.h"

#include "engine/record/TransferPreferences.h"
#include "engine/steps/CopyMark.h"
#include "engine/steps/PairedDigests.h"
#include "engine/steps/QVICopyFileMetadata.h"
#include "engine/steps/QVLDuplicateArchiver.h"
#include "engine/steps/TransferEnds.h"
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

void storeInSlot(QVIFileInfoStruct& info, std::size_t slot, const QByteArray& value)
{
    auto& digest = info.digests[slot];
    digest.fill(std::byte{0});
    std::memcpy(digest.data(), value.data(), std::min<std::size_t>(value.size(), digest.size()));
}

std::optional<QByteArray> digestOf(const QVLChecksumResult& result)
{
    if (!result.checksum || result.checksum->errorCode() != 0)
        return std::nullopt;
    return result.checksum->value();
}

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
    QVITransferInfo& record = transferInfo();
    if (const auto fatal = record.containsErrorThatInvalidatesAction(kVerify)) {
        sendLogMessage(logName() + " - skipping verification.");
        setDetail(fatal->description);
        return;
    }
    if (!record.shouldVerify()) {
        sendLogMessage(logName() + " - skipping verification.");
        if (isRetrieve())
            failCopiesNeverVerified();
        updateProgressToFinishedUnitCount();
        completeRecord();
        return;
    }

    setState(QVLTransferState::Verifying);
    sendInfoLog();
    for (const std::string& path :
         record.isArchive() ? record.selection() : QVLFolder::Paths{record.destinationRootPath()}) {
        struct stat status {};
        m_diskRoots.emplace_back(path, ::stat(path.c_str(), &status) == 0
                                           ? std::optional<dev_t>(status.st_dev)
                                           : std::nullopt);
    }
    setProgressTotalUnitCount(2 * record.copiedBytesCount());
    if (auto ends = TransferEnds::open(record)) {
        verifySegments(*ends);
    } else {
        record.addError(ends.error());
        record.completedWithTransferState(QVLTransferState::Failed, ends.error().description);
    }
    if (isCancelledByUser())
        record.withdrawItemsNotReadBack();
    if (!isCancelled())
        completeRecord();

    sendLogMessage(logName() + " - Finished");
    if (isSpanning()) {
        sendLogMessage(QString("%1 Result - path of last item is '%2'")
                           .arg(logName(), toQString(record.pathOfLastItemInSpan())));
    }
}

void QVLVerifySourceAndDestination::mainWasSkipped()
{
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
    QVITransferInfo& record = transferInfo();
    auto sides = record.fetchSourceAndDestinationContent([this] { return isCancelled(); },
                                                         &QVLCreateChecksumOperation::skipFile);
    const auto hash = [&](Side side, auto& fileInfos, FolderCursor& cursor,
                          QVLCreateChecksumOperation::Observer observer,
                          std::vector<const ChecksumClass*> secondClasses = {}) {
        const bool isTape = isArchive() == (side == Side::destination);
        return QVLCreateChecksumOperation(
                   side, record.checksumClass(), std::move(fileInfos), std::move(observer),
                   isTape ? Passage::direct : Passage::pageCache, std::move(secondClasses))
            .run(cursor, stopToken());
    };

    // An archive marks each good copy as soon as both sides of it are hashed, so that marking
    // overlaps the reading of the files after it.
    std::vector<Marking> markings(sides.destination.size(), Marking::none);
    auto sourceObserver = observerFor(Side::source);
    auto destinationObserver = observerFor(Side::destination);
    PairedDigests pairs(sides.destination.size());
    // Where it cannot be had, such copies are marked after the comparison, as the rest would be.
    std::optional<FolderCursor> tapeForSource;
    if (isArchive()) {
        if (auto cursor = ends.destination.duplicate())
            tapeForSource = std::move(*cursor);
        sourceObserver.hashed = [&](std::size_t index, const QVIFileInfoStruct& info,
                                    const QVLChecksumResult& result, const FileDescriptor*) {
            if (pairs.completesAMatch(index, Side::source, digestOf(result)) && tapeForSource)
                markings[index] = markVerifiedCopy(info, *result.checksum, *tapeForSource);
        };
        destinationObserver.keepsFilesOpen = true;
        destinationObserver.hashed = [&](std::size_t index, const QVIFileInfoStruct& info,
                                         const QVLChecksumResult& result,
                                         const FileDescriptor* file) {
            if (pairs.completesAMatch(index, Side::destination, digestOf(result)) && file) {
                markings[index] =
                    markingOf(info, copyMark::markVerified(*file, record.checksumClass(),
                                                           result.checksum->valueString()));
            }
        };
    }

    m_isPreprocessing = true;
    // What the tape says of each copy decides which checksums its one reading takes.
    std::vector<copyMark::Mark> marks;
    auto hashingSources = std::async(std::launch::async, [&] {
        std::vector<const ChecksumClass*> secondClasses;
        if (isRetrieve()) {
            marks = archivedMarks(sides.source, ends.source);
            secondClasses = secondClassesFor(marks);
        }
        return hash(Side::source, sides.source, ends.source, std::move(sourceObserver),
                    std::move(secondClasses));
    });
    auto destinations = hash(Side::destination, sides.destination, ends.destination,
                             std::move(destinationObserver));
    auto sources = hashingSources.get();
    if (shouldSendEndOfSegmentLog())
        sendResultsLog();
    m_isPreprocessing = false;

    // A cancel stops no comparison of copies that both sides have read, also so as not to leave
    // copies that are known to be bad in place; a copy that was not read to its end on either side
    // was not read back.
    record.enumerateCurrentContentSegment([&](QVIFileInfoStruct& info, std::size_t index, bool&) {
        if (shouldSendIntermediateResultsLogAfterIncrementingProcessedFileCount())
            sendResultsLog();
        if (QVLCreateChecksumOperation::shouldVerifyFile(info)
            && (!sources[index].checksum || !destinations[index].checksum))
            return;
        updateAndCompare(info, sources[index], destinations[index]);
        if (isRetrieve() && QVLCreateChecksumOperation::shouldVerifyFile(info))
            info.hasNoArchiveMark = marks[index].kind == copyMark::Mark::Kind::none;
        const bool hasPassed = QVLCreateChecksumOperation::shouldVerifyFile(info)
                               && sources[index].checksum && destinations[index].checksum;
        if (isArchive())
            settleMark(info, hasPassed, markings[index], destinations[index], ends.destination);
        else if (hasPassed)
            holdToArchivedMark(info, sources[index], marks[index]);
        if (hasPassed && isRetrieve() && QVLCreateChecksumOperation::shouldVerifyFile(info)) {
            std::ignore =
                ends.destination.locate(info.destinationPath).and_then([](const ItemPlace& place) {
                    return copyMark::removeMark(place);
                });
        }
        if (isBadCopy(info))
            setBadCopyAside(info, ends.destination);
    });
}

/// Detail and progress follow the side that reads the tape.
QVLCreateChecksumOperation::Observer QVLVerifySourceAndDestination::observerFor(Side side)
{
    const bool isTape = isArchive() == (side == Side::destination);
    const auto update = [this, side, isTape](const QVIFileInfoStruct& info) {
        if (isTape)
            setDetail(toQString(lastPathComponent(info.relativePath)));
        if (shouldSendResultsLogForType(side))
            sendResultsLog();
    };
    const auto progress = [this, isTape](std::uint64_t bytes) {
        if (isTape)
            updateProgressWithCompletedUnitCount(bytes);
    };
    return {update, progress};
}

void QVLVerifySourceAndDestination::updateAndCompare(QVIFileInfoStruct& info,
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
            QVLErrorCode::DestinationChecksum, transferInfo().destinationOrigin(), kVerify));
    }
    if (!QVLCreateChecksumOperation::shouldVerifyFile(info))
        return;

    const bool hasSource = storeDigest(info, source, Side::source);
    const bool hasDestination = storeDigest(info, destination, Side::destination);
    if (!hasSource || !hasDestination
        || source.checksum->isEqualToChecksum(destination.checksum->value()))
        return;
    info.status = fileStatusFor(QVLErrorCode::ChecksumMismatch);
    transferInfo().addError(transferErrorWithQVLErrorCode(QVLErrorCode::ChecksumMismatch,
                                                          ErrorOrigin::Unknown, kVerify));
}

bool QVLVerifySourceAndDestination::storeDigest(QVIFileInfoStruct& info, QVLChecksumResult& result,
                                                Side side)
{
    QVITransferInfo& record = transferInfo();
    const bool isSource = side == Side::source;
    if (result.checksum->errorCode() == 0) {
        storeInSlot(info, isSource ? info.kSourceDigest : info.kDestinationDigest,
                    result.checksum->value().value_or(QByteArray()));
        if (isSource)
            info.hashCreationTime = result.hashCreationTime;
        return true;
    }

    const auto code = static_cast<QVLErrorCode>(result.checksum->errorCode());
    const ErrorOrigin origin = isSource ? record.sourceOrigin() : record.destinationOrigin();
    const Error cause = transferErrorWithPosixCode(result.errorNumber, origin, kVerify);
    if (invalidatesAction(cause, kVerify))
        record.addError(cause);
    else if (auto lost = lostDiskSide(info, side, result.errorNumber))
        record.addError(*lost);
    else
        record.addError(transferErrorWithQVLErrorCode(code, origin, kVerify));
    if (info.status == FileStatus::Done)
        info.status = fileStatusFor(code);
    return false;
}

/// A disk's side is gone when the folder that holds the file no longer answers, or is no longer on
/// the device that it was on when verification began.
std::optional<Error> QVLVerifySourceAndDestination::lostDiskSide(const QVIFileInfoStruct& info,
                                                                 Side side, int errorNumber) const
{
    const bool isSource = side == Side::source;
    if (isSource != isArchive())
        return std::nullopt;
    const std::string path = isSource ? info.sourcePath : info.destinationPath;
    const auto root = std::ranges::find_if(
        m_diskRoots, [&](const auto& each) { return isAtOrBelow(path, each.first); });
    if (root == m_diskRoots.end())
        return std::nullopt;
    struct stat status {};
    if (root->second && ::stat(root->first.c_str(), &status) == 0 && status.st_dev == *root->second)
        return std::nullopt;

    const QVITransferInfo& record = transferInfo();
    if (!isSource)
        return transferErrorWithPosixCode(ENODEV, record.destinationOrigin(), kVerify);
    Error unreadable{.domain = kGeneralErrorDomain,
                     .code = static_cast<int>(QVLErrorCode::CouldNotReadData),
                     .description = QVLStringFromErrorCode(QVLErrorCode::CouldNotReadData),
                     .reason = Error::posix(errorNumber).description};
    return transferErrorWithError(std::move(unreadable), record.sourceOrigin(), kVerify);
}

/// Without it, a repeated archive copies the file again; so a failure here costs no data.
QVLVerifySourceAndDestination::Marking
QVLVerifySourceAndDestination::markingOf(const QVIFileInfoStruct& info,
                                         const Result<void>& marked) const
{
    if (marked)
        return Marking::marked;
    sendLogMessage(
        QString("%1 - Couldn't mark '%2' as verified: %3")
            .arg(logName(), toQString(info.destinationPath), marked.error().description));
    return Marking::failed;
}

QVLVerifySourceAndDestination::Marking
QVLVerifySourceAndDestination::markVerifiedCopy(const QVIFileInfoStruct& info,
                                                QVCChecksum& checksum, FolderCursor& tape) const
{
    return markingOf(info, tape.locate(info.destinationPath).and_then([&](const ItemPlace& place) {
        return copyMark::markVerified(place, transferInfo().checksumClass(),
                                      checksum.valueString());
    }));
}

/// Marks a good copy that was not marked while it was hashed, and takes the mark back from one that
/// failed after it was marked, when closing it on the tape failed.
void QVLVerifySourceAndDestination::settleMark(const QVIFileInfoStruct& info, bool hasPassed,
                                               Marking marking, QVLChecksumResult& onTape,
                                               FolderCursor& tape) const
{
    if (hasPassed && marking == Marking::none) {
        std::ignore = markVerifiedCopy(info, *onTape.checksum, tape);
    } else if (!hasPassed && marking == Marking::marked) {
        const auto taken = tape.locate(info.destinationPath).and_then([](const ItemPlace& place) {
            return copyMark::markUnverified(place);
        });
        if (!taken) {
            sendLogMessage(
                QString("%1 - Couldn't mark '%2' as not verified: %3")
                    .arg(logName(), toQString(info.destinationPath), taken.error().description));
        }
    }
}

std::vector<copyMark::Mark>
QVLVerifySourceAndDestination::archivedMarks(const std::vector<const QVIFileInfoStruct*>& onTape,
                                             FolderCursor& tape) const
{
    std::vector<copyMark::Mark> marks(onTape.size());
    for (std::size_t index = 0; index < onTape.size(); ++index) {
        if (isCancelled())
            break;
        if (!QVLCreateChecksumOperation::shouldVerifyFile(*onTape[index]))
            continue;
        marks[index] = tape.locate(onTape[index]->sourcePath)
                           .map([](const ItemPlace& place) { return copyMark::markOf(place); })
                           .value_or(copyMark::Mark{});
    }
    return marks;
}

/// The archive's checksum is taken along with the chosen one, where the two differ.
std::vector<const ChecksumClass*>
QVLVerifySourceAndDestination::secondClassesFor(const std::vector<copyMark::Mark>& marks) const
{
    const ChecksumClass& chosen = transferInfo().checksumClass();
    std::vector<const ChecksumClass*> classes(marks.size());
    for (std::size_t index = 0; index < marks.size(); ++index) {
        const copyMark::Mark& mark = marks[index];
        if (mark.kind != copyMark::Mark::Kind::verified || mark.checksumName == chosen.name)
            continue;
        for (const ChecksumClass* candidate : preferences::allChecksumClasses()) {
            if (candidate->length > 0 && mark.checksumName == candidate->name)
                classes[index] = candidate;
        }
    }
    return classes;
}

/// Both sides agree when the tape gives back what it holds now; the checksum that the archive
/// verified says whether that is still what was written, and a copy that no archive read back
/// vouches for nothing.
void QVLVerifySourceAndDestination::holdToArchivedMark(QVIFileInfoStruct& info,
                                                       QVLChecksumResult& onTape,
                                                       const copyMark::Mark& mark)
{
    if (mark.kind == copyMark::Mark::Kind::unverified) {
        failNeverVerified(info);
        return;
    }
    if (mark.kind != copyMark::Mark::Kind::verified)
        return;
    const ChecksumClass& chosen = transferInfo().checksumClass();
    const bool isChosenKind = mark.checksumName == chosen.name;
    QVCChecksum* checksum = isChosenKind ? onTape.checksum.get() : onTape.secondChecksum.get();
    // A kind that this program does not write.
    if (!checksum)
        return;
    const QString read = checksum->valueString();
    if (mark.checksum == read)
        return;

    // Both sides agreed, so the copy had counted as retrieved.
    if (info.status == FileStatus::Done)
        transferInfo().transferSize().withdrawCopiedItems(1, info.isDirectory ? 0 : info.size);
    info.status = fileStatusFor(QVLErrorCode::ChecksumMismatch);
    // The log's columns show the difference that fails it: what the source was, and what the
    // tape gives now, both of the archive's kind.
    if (!checksum->checksumClass().valueIsText) {
        storeInSlot(info, info.kSourceDigest, QByteArray::fromHex(mark.checksum.toLatin1()));
        if (!isChosenKind) {
            storeInSlot(info, info.kDestinationDigest, checksum->value().value_or(QByteArray()));
            info.digestLength = checksum->length();
        }
    }
    Error error = transferErrorWithQVLErrorCode(QVLErrorCode::ChecksumMismatch,
                                                transferInfo().sourceOrigin(), kVerify);
    error.description =
        tr("Checksum comparison failed: '%1' was archived with %2 %3, and the "
           "tape now gives %4")
            .arg(toQString(info.relativePath), checksum->prettyName(), mark.checksum, read);
    sendLogMessage(logName() + " - " + error.description);
    transferInfo().addError(error);
}

/// It is the only copy there is, so the retrieve still brings it back, but vouches for nothing.
void QVLVerifySourceAndDestination::failNeverVerified(QVIFileInfoStruct& info)
{
    if (info.status == FileStatus::Done)
        transferInfo().transferSize().withdrawCopiedItems(1, info.isDirectory ? 0 : info.size);
    info.status = fileStatusFor(QVLErrorCode::NeverVerified);
    transferInfo().addError(transferErrorWithQVLErrorCode(QVLErrorCode::NeverVerified,
                                                          transferInfo().sourceOrigin(), kVerify));
    sendLogMessage(QString("%1 - '%2' was never verified when it was archived")
                       .arg(logName(), toQString(info.relativePath)));
}

/// Without a reading back, the tape's own word is all there is to go by.
void QVLVerifySourceAndDestination::failCopiesNeverVerified()
{
    auto ends = TransferEnds::open(transferInfo());
    if (!ends)
        return;
    transferInfo().modifyContent([&](QVIFileInfoStruct& info, std::size_t, bool& stop) {
        stop = isCancelled();
        if (stop || !QVLCreateChecksumOperation::shouldVerifyFile(info))
            return;
        const auto mark = ends->source.locate(info.sourcePath).map([](const ItemPlace& place) {
            return copyMark::markOf(place);
        });
        if (mark && mark->kind == copyMark::Mark::Kind::unverified)
            failNeverVerified(info);
        info.hasNoArchiveMark = mark && mark->kind == copyMark::Mark::Kind::none;
    });
}

/// With its name, size and date, a repeated transfer would take it for a good duplicate.
void QVLVerifySourceAndDestination::setBadCopyAside(QVIFileInfoStruct& info,
                                                    FolderCursor& destination) const
{
    if (transferInfo().containsErrorThatInvalidatesAction(kVerify))
        return;
    const auto place = destination.locate(info.destinationPath);
    const auto side = transferInfo().isArchive() ? QVLDuplicateArchiver::Side::tape
                                                 : QVLDuplicateArchiver::Side::disk;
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
