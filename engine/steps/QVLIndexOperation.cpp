#include "engine/steps/QVLIndexOperation.h"

#include "engine/record/EngineNotifications.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tapekit/content/NameComparison.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <algorithm>

namespace orvane {

namespace {

std::optional<Error> errorIf(bool condition, QVLErrorCode code, const QString& reason)
{
    if (!condition)
        return std::nullopt;
    return programError(code, QVLIndexOperation::tr("Failed to start copy"), reason);
}

bool isExistingFolder(const QVIFileInfoStruct& info)
{
    if (!info.isDirectory || info.status != FileStatus::NotReached)
        return false;
    const auto status = linkStatus(info.destinationPath);
    return status && S_ISDIR(status->st_mode);
}

} // namespace

QString QVLIndexOperation::logResults() const
{
    return QString("Processed %1 items (seg %2)")
        .arg(processedFilesCount(), 7)
        .arg(transferInfo().contentSegmentNumber());
}

void QVLIndexOperation::main()
{
    setState(QVLTransferState::Indexing);
    sendInfoLog();
    sendLogMessage(logName() + " will enumerate items.");
    transferInfo().resetContentSegment();
    indexSelection();
    finishPlan();
    analyzeIndex();
    sendResultsLog();
    sendLogMessage(logName() + " - Finished");
}

void QVLIndexOperation::indexSelection()
{
    const std::uint64_t freeBytes = tapeFreeSizeInBytes();
    if (freeBytes == kUnknownSize)
        return;

    QVTLTFSFileItem& root = transferInfo().diskFolder().rootFileItem();
    const auto excluded = ExcludedFolders::ofThisProgram();
    std::uint64_t duplicatesAhead = root.duplicateCount();
    root.sortAlphaNumerically();
    root.enumerateSorted([&](QVTLTFSFileItem& item, bool& stop) {
        duplicatesAhead -= item.skipDuplicate() ? 1 : 0;
        stop = isCancelled();
        if (stop || item.isOnSpanningPart())
            return;
        // Duplicates take no space, so they are still recorded once the tape is full.
        if (m_sourceTooLarge && !item.skipDuplicate()) {
            stop = duplicatesAhead == 0;
        } else if (&item == &root && item.isDirectory() && !item.containsError()) {
            item.addToSpanningPart();
        } else if (isLeftOut(item, excluded)) {
            skipItem(item);
        } else {
            setDetail(toQString(item.name()));
            stop = reserveSpaceFor(item, freeBytes) && !updateWithFileItem(item);
        }
    });
    transferInfo().tapeFolder().rootFileItem().cleanupFileItemStubs();
}

bool QVLIndexOperation::isLeftOut(const QVTLTFSFileItem& item,
                                  const ExcludedFolders& excluded) const
{
    if (excluded.excludes(item))
        return true;
    if (item.containsError())
        return false;
    // A childless folder with content on disk is one that the walk did not enter.
    return item.isDirectory() ? !isEmptyDirectoryAtPath(item.path())
                              : shouldSkipFileAtPath(item.name());
}

bool QVLIndexOperation::shouldSkipFileAtPath(std::string_view path) const
{
    return m_blacklist.containsLastPathComponentOrSkippedExtensionInString(path);
}

/// A folder that can no longer be listed is planned, so that the copy reports it.
bool QVLIndexOperation::isEmptyDirectoryAtPath(const std::string& path) const
{
    const auto names = listDirectory(path);
    return !names || std::ranges::all_of(*names, [this](const std::string& name) {
        return shouldSkipFileAtPath(name);
    });
}

bool QVLIndexOperation::reserveSpaceFor(const QVTLTFSFileItem& item, std::uint64_t freeBytes)
{
    if (item.skipDuplicate())
        return true;
    m_reservedBytesCount += item.size();
    m_sourceTooLarge = m_reservedBytesCount > freeBytes;
    return !m_sourceTooLarge;
}

void QVLIndexOperation::skipItem(QVTLTFSFileItem& item)
{
    m_skippedFiles.push_back({item.path(), item.size()});
    markAsPlanned(item);
}

void QVLIndexOperation::markAsPlanned(QVTLTFSFileItem& item)
{
    item.addToSpanningPart();
}

bool QVLIndexOperation::updateWithFileItem(QVTLTFSFileItem& item)
{
    markAsPlanned(item);
    QVIFileInfoStruct& info = transferInfo().addFileItem(item);
    claimDestination(info);
    countRecord(info);
    if (shouldSendIntermediateResultsLogAfterIncrementingProcessedFileCount())
        sendResultsLog();

    if (transferInfo().currentSegment().size() < ContentSegments::kRecordsPerSegment)
        return true;
    const bool isSaved = saveSegment();
    transferInfo().resetContentSegment();
    return isSaved;
}

void QVLIndexOperation::claimDestination(QVIFileInfoStruct& info)
{
    if (info.status != FileStatus::NotReached && info.status != FileStatus::Duplicate)
        return;
    using Kind = DestinationClaims::Kind;
    const Kind kind = info.isDirectory ? Kind::folder : Kind::file;
    // A tape stores names composed, so there two spellings of a name are one item. The log names
    // each by its own spelling, and the one that failed by the one that took its place.
    QVITransferInfo& record = transferInfo();
    const std::size_t number = record.plannedItemCount() - 1;
    const auto claimant = static_cast<DestinationClaims::Claimant>(
        std::min<std::size_t>(number, DestinationClaims::kNobody));
    const auto claimed = m_claims.claim(composedName(info.destinationPath), kind, claimant);
    if (claimed)
        return;
    if (const auto holder = claimed.error(); holder < number)
        record.setNameTakenBy(info.sourcePath, record.plannedItem(holder).path());
    failClaim(info, transferErrorWithQVLErrorCode(QVLErrorCode::SameNameOnTape, ErrorOrigin::Tape,
                                                  TransferAction::Copy));
}

void QVLIndexOperation::failClaim(QVIFileInfoStruct& info, const Error& error)
{
    info.status = fileStatusFor(error);
    transferInfo().addError(error);
}

void QVLIndexOperation::countRecord(const QVIFileInfoStruct& info)
{
    const std::uint64_t size = info.isDirectory ? 0 : info.size;
    ++m_processItemCount;
    if (info.status == FileStatus::Duplicate) {
        ++m_duplicateItemCount;
        m_duplicateBytesCount += size;
        return;
    }
    if (info.status == FileStatus::NotReached)
        m_copyBytesCount += size;
    if (!isExistingFolder(info))
        ++m_missingItemCount;
}

bool QVLIndexOperation::saveSegment()
{
    if (transferInfo().saveContentSegment())
        return true;
    cancelWithFatalError(transferInfo().stateDescription());
    return false;
}

void QVLIndexOperation::finishPlan()
{
    QVITransferInfo& record = transferInfo();
    if (!record.currentSegment().empty())
        saveSegment();
    m_claims = {};

    std::uint64_t skippedBytes = 0;
    for (const SkippedFile& file : m_skippedFiles)
        skippedBytes += file.size;
    record.updateItemsSkipped(m_skippedFiles.size());
    record.updateBytesSkipped(skippedBytes);
    record.setSkippedFiles(std::move(m_skippedFiles));

    record.updateItemsToProcess(m_processItemCount);
    record.updateBytesToCopy(m_copyBytesCount);
    record.updateDuplicateItemCount(m_duplicateItemCount, m_duplicateBytesCount);
}

void QVLIndexOperation::analyzeIndex()
{
    if (isCancelled())
        return;

    if (const auto unknownSize = cannotCalculateDestinationCapacity()) {
        cancelWithReason(unknownSize->reason);
    } else if (const auto tooLarge = transferTooLarge()) {
        continueOnFurtherTapes(*tooLarge);
    } else if (const auto empty = emptyTransfer()) {
        cancelWithReason(empty->reason);
    } else if (const auto nothingNew = alreadyTransferred()) {
        sendLogMessage(logName() + " - " + nothingNew->reason);
        if (isSpanning())
            completeAsSuccess();
        else
            cancelWithReason(nothingNew->reason);
    }
}

void QVLIndexOperation::continueOnFurtherTapes(const Error& tooLarge)
{
    if (!transferInfo().isSpanningAllowed() || !transferInfo().isSpanningPossible()) {
        cancelWithReason(tooLarge.reason);
        return;
    }
    const bool isFirstPart = !isSpanning();
    if (isFirstPart)
        askWhetherToSpan(tooLarge);
    if ((isFirstPart ? m_processItemCount : m_missingItemCount) == 0)
        cancelWithReason(tooLarge.reason);
}

void QVLIndexOperation::askWhetherToSpan(const Error& tooLarge)
{
    const Error question = programError(
        QVLErrorCode::DestinationFull, tr("Archive too large for this tape"),
        tr("When %1 is full you can insert the next tape. Add a label like production ID or "
           "project name to keep track of your tapes:")
            .arg(transferInfo().drive()->name()));
    const AppWarningAnswer answer = askUser({
        .error = question,
        .customAlert = true,
        .buttonTitles = {tr("Continue"), tr("Cancel")},
        .localizedLabel = tr("Label:"),
    });
    if (answer.returnCode != kFirstButtonReturnCode) {
        userCancelWithReason(tooLarge.reason);
        return;
    }

    const QString label = answer.textField;
    transferInfo().setSpanning(true);
    transferInfo().setMediaPoolName(label);
    sendLogMessage(QString("%1 - Start Spanning with label: %2.").arg(logName(), label));
    if (m_onIsSpanningTransfer)
        m_onIsSpanningTransfer();
}

std::uint64_t QVLIndexOperation::tapeFreeSizeInBytes() const
{
    return transferInfo().drive()->freeSizeInBytes();
}

std::optional<Error> QVLIndexOperation::cannotCalculateDestinationCapacity() const
{
    return errorIf(tapeFreeSizeInBytes() == kUnknownSize, QVLErrorCode::DestinationFull,
                   tr("Error calculating Destination capactity."));
}

std::optional<Error> QVLIndexOperation::transferTooLarge() const
{
    return errorIf(m_sourceTooLarge, QVLErrorCode::DestinationFull, tr("Source does not fit."));
}

std::optional<Error> QVLIndexOperation::emptyTransfer() const
{
    return errorIf(m_processItemCount == 0, QVLErrorCode::EmptyTransfer, tr("Transfer is empty."));
}

std::optional<Error> QVLIndexOperation::alreadyTransferred() const
{
    return errorIf(m_missingItemCount == 0 && m_duplicateItemCount > 0,
                   QVLErrorCode::AlreadyTransferred, tr("Already transferred."));
}

} // namespace orvane
