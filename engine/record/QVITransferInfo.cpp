#include "engine/record/QVITransferInfo.h"

#include "engine/record/QVCChecksumOff.h"
#include "engine/record/TransferPreferences.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <linux/magic.h>
#include <sys/vfs.h>
#include <sys/xattr.h>

namespace orvane {

namespace {

constexpr std::size_t kKeptErrors = 1000;
/// A verified byte is written once and read twice.
constexpr std::uint64_t kUnitsPerVerifiedByte = 3;

/// The one of the two ends that is the tape's.
QVLDriveFolder& tapeFolderOf(QVLFolder& source, QVLFolder& destination)
{
    if (QVLDriveFolder* tape = source.tapeFolder())
        return *tape;
    if (QVLDriveFolder* tape = destination.tapeFolder())
        return *tape;
    throw std::bad_cast();
}

QVLFolder& otherEnd(const QVLFolder& end, QVLFolder& source, QVLFolder& destination)
{
    return &end == &source ? destination : source;
}

std::string lastOf(const QVLFolder::Paths& paths)
{
    return paths.empty() ? "" : paths.back();
}

std::uint64_t differenceOrZero(std::uint64_t from, std::uint64_t less)
{
    return from - std::min(from, less);
}

bool isOnLiveFuseVolume(const Directory& folder)
{
    struct statfs volume {};
    return ::fstatfs(folder.descriptor(), &volume) == 0 && volume.f_type == FUSE_SUPER_MAGIC;
}

bool needsAnotherTape(const QVIFileInfoStruct& info)
{
    return info.status == FileStatus::NotReached || info.status == fileStatusForErrno(ENOSPC);
}

} // namespace

QVITransferInfo::QVITransferInfo(QVLTransferType type, std::shared_ptr<QVLFolder> sourceFolder,
                                 std::shared_ptr<QVLFolder> destinationFolder)
    : m_type(type)
    , m_sourceFolder(std::move(sourceFolder))
    , m_destinationFolder(std::move(destinationFolder))
    , m_tapeFolder(tapeFolderOf(*m_sourceFolder, *m_destinationFolder))
    , m_diskFolder(otherEnd(m_tapeFolder, *m_sourceFolder, *m_destinationFolder))
    , m_destinationRootPath(m_destinationFolder->rootPathAsDestination())
    , m_sourceName(m_sourceFolder->prettyDescription())
    , m_prettyDestinationFolderName(m_destinationFolder->prettyNameAsDestination())
    , m_checksumClass(preferences::checksum())
    , m_shouldRetrieveWithFullPath(preferences::retrieveWithFullPath())
    , m_connectInfoNode(std::make_shared<QVITransferNode>(QVITransferNode::Values{
          .sourceName = m_sourceName,
          .destinationName = destinationName(),
          .sourceKind = m_sourceFolder->connectKind(),
          .destinationKind = m_destinationFolder->connectKind(),
      }))
{
    drive()->setDriveTransferType(driveTransferTypeFor(type));
}

QVITransferInfo::~QVITransferInfo()
{
    m_lateWarnings->end({});
}

QVLFolder::Paths QVITransferInfo::sourceRootPaths() const
{
    return m_sourceFolder->rootPathsAsSource();
}

QVLFolder::Paths QVITransferInfo::selection() const
{
    const auto& selected = m_sourceFolder->selectedPaths();
    return selected.empty() ? QVLFolder::Paths{sourceRootPath()} : selected;
}

void QVITransferInfo::enumerateSelection(const DirectoryVisitor& visit) const
{
    bool isStopped = false;
    for (const auto& selected : selection()) {
        if (isStopped)
            return;
        qvl_enumerateDirectory(selected,
                               [&](const std::string& path, const struct stat& status, bool& stop) {
                                   visit(path, status, isStopped);
                                   stop = isStopped;
                               });
    }
}

bool QVITransferInfo::hasRootAtOrBelow(const std::string& path) const
{
    // "/mounts/Drive 1" is part of the text "/mounts/Drive 10", but holds nothing of it.
    const auto holds = [&](const std::string& root) {
        return !root.empty() && isAtOrBelow(root, path);
    };
    return !path.empty() && (holds(sourceRootPath()) || holds(m_destinationRootPath));
}

Result<Directory> QVITransferInfo::openTapeRoot() const
{
    const auto refuse = [](const QString& text) {
        return failure(programError(QVLErrorCode::DriveUnmounted, text, text + '.'));
    };

    // Opened before it is judged, so that what was judged is what stays open.
    auto root = Directory::open(tapeMountPath());
    if (!root || !isOnLiveFuseVolume(*root) || !mountAt(tapeMountPath()))
        return refuse(isArchive() ? tr("Destination Drive is Not Mounted")
                                  : tr("Source Drive is Not Mounted"));
    if (!m_tapeFolder.isCartridgeInDrive())
        return refuse(tr("Another Tape is in the Drive"));
    return root;
}

std::string QVITransferInfo::prettyTapeRelativeSubPath() const
{
    return lastOf(m_tapeFolder.prettyRelativePaths());
}

QString QVITransferInfo::transferDescription() const
{
    QStringList words{QVLStringFromTransferType(m_type)};
    if (isSpanning())
        words << QString("Spanning part %1: '%2'")
                     .arg(QString::number(spanningInfos().size() + 1), spanningMediaPoolName());
    words << (shouldVerify() ? QString("with %1 verification.").arg(checksumPrettyName())
                             : "without verification.");
    return words.join(' ');
}

QString QVITransferInfo::description() const
{
    return QString::fromStdString("Transfer info from " + sourceRootPath() + " to "
                                  + m_destinationRootPath);
}

bool QVITransferInfo::shouldVerify() const
{
    return &m_checksumClass != &QVCChecksumOff::kClass;
}

QVITransferInfo::Status QVITransferInfo::status() const
{
    const std::scoped_lock lock(m_mutex);
    return m_status;
}

void QVITransferInfo::updatePropertiesForTransferWillStart()
{
    const std::scoped_lock lock(m_mutex);
    m_status.state = QVLTransferState::Active;
    m_status.startDate = QDateTime::currentDateTime();
}

void QVITransferInfo::completedWithTransferState(QVLTransferState state, const QString& description)
{
    const std::scoped_lock lock(m_mutex);
    completeLocked(state, description);
}

void QVITransferInfo::completeLocked(QVLTransferState state, const QString& description)
{
    if (m_status.hasContentFailed)
        return;
    m_status.state = state;
    m_status.description = description;
    m_status.endDate = QDateTime::currentDateTime();
}

void QVITransferInfo::completeIfActive(QVLTransferState state)
{
    const std::scoped_lock lock(m_mutex);
    if (m_status.state == QVLTransferState::Active)
        m_status.state = state;
    m_status.endDate = QDateTime::currentDateTime();
}

void QVITransferInfo::turnSuccessIntoWarnings(const Error& error)
{
    const std::scoped_lock lock(m_mutex);
    addErrorLocked(error);
    if (m_status.state != QVLTransferState::Success && m_status.state != QVLTransferState::Warnings)
        return;
    const auto [state, reason] = withWarning(m_status.state, m_status.description, error);
    completeLocked(state, reason);
}

LateWarnings::Outcome QVITransferInfo::withWarning(QVLTransferState state, const QString& reason,
                                                   const Error& error)
{
    if (state != QVLTransferState::Success && state != QVLTransferState::Warnings)
        return {state, reason};
    // A failed item must not hide something graver, such as an index that was not written.
    QStringList reasons{reason, detailedLocalizedDescription(error)};
    reasons.removeAll(QString());
    return {QVLTransferState::Warnings, reasons.join("; ")};
}

void QVITransferInfo::withdrawItemsNotReadBack()
{
    std::uint64_t items = 0;
    std::uint64_t bytes = 0;
    modifyContent([&](QVIFileInfoStruct& info, std::size_t, bool&) {
        // Verification stamps the source's checksum on every copy that it has compared.
        if (info.status != FileStatus::Done || info.isDirectory || info.isSymLink
            || info.hashCreationTime != 0)
            return;
        info.status = fileStatusFor(QVLErrorCode::NotVerifiedCancelled);
        ++items;
        bytes += info.size;
    });
    transferSize().withdrawCopiedItems(items, bytes);
    if (items > 0) {
        addError(transferErrorWithQVLErrorCode(QVLErrorCode::NotVerifiedCancelled,
                                               ErrorOrigin::Unknown, TransferAction::Verify));
    }
}

std::vector<std::string> QVITransferInfo::withdrawItemsNotOnTape(
    const std::function<bool(const QVIFileInfoStruct&)>& isOnTape, const QString& reason)
{
    std::vector<std::string> withdrawn;
    std::uint64_t items = 0;
    std::uint64_t bytes = 0;
    modifyContent([&](QVIFileInfoStruct& info, std::size_t, bool&) {
        if (info.status != FileStatus::Done || isOnTape(info))
            return;
        info.status = fileStatusFor(QVLErrorCode::NotInTapeIndex);
        info.copiedSize = QVIFileInfoStruct::kNotCopied;
        // What was read back from the volume is not on the tape, so no checksum vouches for it.
        info.digests[QVIFileInfoStruct::kDestinationDigest] = {};
        withdrawn.push_back(info.destinationPath);
        ++items;
        bytes += info.isDirectory ? 0 : info.size;
    });
    transferSize().withdrawCopiedItems(items, bytes);
    if (items > 0) {
        addError(transferErrorWithQVLErrorCode(QVLErrorCode::NotInTapeIndex, ErrorOrigin::Tape,
                                               TransferAction::Copy));
    }

    const std::scoped_lock lock(m_mutex);
    QStringList reasons{m_status.description, reason};
    if (m_status.state != QVLTransferState::Failed
        && m_status.state != QVLTransferState::FatalError)
        reasons.removeFirst();
    // A step that found the volume gone failed for what the reason explains; whether it came to
    // the volume before the unmount did is a matter of timing.
    if (!reason.isEmpty()) {
        reasons.removeAll(tr("Destination Drive is Not Mounted"));
        reasons.removeAll(tr("Source Drive is Not Mounted"));
    }
    reasons.removeAll(QString());
    reasons.removeDuplicates();
    completeLocked(QVLTransferState::Failed, reasons.join("; "));
    return withdrawn;
}

void QVITransferInfo::settleOutcome()
{
    std::uint64_t planned = 0;
    std::uint64_t failed = 0;
    std::uint64_t onTape = 0;
    const bool goesOn = continueSpanning();
    enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool&) {
        if (goesOn && needsAnotherTape(info))
            return;
        ++planned;
        if (QVLFileInfoHasError(info))
            ++failed;
        else if (!info.isDirectory)
            ++onTape; // copied now, or there already
    });
    if (failed == 0)
        return;

    const std::scoped_lock lock(m_mutex);
    const QVLTransferState state = m_status.state;
    // A transfer that failed has said why already.
    if (state != QVLTransferState::Success && state != QVLTransferState::Warnings)
        return;
    // Folders count for nothing when the destination holds not one of the files or links.
    const bool nothingArrived = onTape == 0;
    QString count = nothingArrived ? tr("No item arrived; %1 failed").arg(failed)
                                   : tr("%1 of %2 items failed").arg(failed).arg(planned);
    QStringList reasons{m_status.description, count};
    reasons.removeAll(QString());
    completeLocked(nothingArrived
                       ? QVLTransferState::Failed
                       : (state == QVLTransferState::Success ? QVLTransferState::Warnings : state),
                   reasons.join("; "));
}

void QVITransferInfo::contentFailed(const Error& error)
{
    const QString text = tr("Couldn't keep the list of files: %1").arg(error.description);
    sendLogMessage(text + ' ' + error.reason);

    const std::scoped_lock lock(m_mutex);
    addErrorLocked(error);
    completeLocked(QVLTransferState::Failed, text);
    m_status.hasContentFailed = true;
}

void QVITransferInfo::addError(const Error& error)
{
    const std::scoped_lock lock(m_mutex);
    addErrorLocked(error);
}

void QVITransferInfo::addErrorLocked(const Error& error)
{
    if (++m_errorCount <= kKeptErrors)
        m_errors.push_back(error);
    // Whatever invalidates the copy invalidates the verification too.
    if (!m_invalidatingError && invalidatesAction(error, TransferAction::Copy))
        m_invalidatingError = error;
}

void QVITransferInfo::addErrorsFromArray(const std::vector<Error>& errors)
{
    const std::scoped_lock lock(m_mutex);
    for (const auto& error : errors)
        addErrorLocked(error);
}

std::uint64_t QVITransferInfo::errorCount() const
{
    const std::scoped_lock lock(m_mutex);
    return m_errorCount;
}

std::vector<Error> QVITransferInfo::errors() const
{
    const std::scoped_lock lock(m_mutex);
    return m_errors;
}

std::optional<Error>
QVITransferInfo::containsErrorThatInvalidatesAction(TransferAction action) const
{
    const std::scoped_lock lock(m_mutex);
    if (m_invalidatingError && invalidatesAction(*m_invalidatingError, action))
        return m_invalidatingError;
    return std::nullopt;
}

QVIFileInfoStruct& QVITransferInfo::addFileItem(QVTLTFSFileItem& item)
{
    // The items of an archive's tree, which its next tape leaves out when it spans.
    if (isArchive())
        m_plannedItems.push_back(&item);

    QVIFileInfoStruct& info = appendFileInfo();
    info.status = FileStatus::NotReached;
    info.duplicateType = static_cast<std::uint64_t>(item.duplicateType());
    info.stat = FileStatusBlock::from(item.status());
    info.size = item.size();
    info.copiedSize = QVIFileInfoStruct::kNotCopied;
    info.isHidden = item.isHidden();
    info.isDirectory = S_ISDIR(info.stat.st_mode);
    info.isSymLink = item.isSymLink();
    info.modificationTime = item.modificationDate();
    info.digestLength = m_checksumClass.length;

    const bool pathsFit = storePaths(info, item);
    if (item.containsError())
        failPlannedItem(info, item.errorNumber());
    else if (item.skipDuplicate())
        info.status = FileStatus::Duplicate;
    else if (!pathsFit)
        failPlannedItem(info, ENAMETOOLONG);
    else
        info.hasExtendedAttributes = ::llistxattr(info.sourcePath, nullptr, 0) > 0;
    return info;
}

bool QVITransferInfo::storePaths(QVIFileInfoStruct& info, const QVTLTFSFileItem& item) const
{
    if (isArchive()) {
        const auto stored = item.encodedRelativePathToCopy().value_or(item.encodedName());
        return info.setPaths(item.path(), joinPath(m_destinationRootPath, stored),
                             item.relativePathToCopy().value_or(item.name()));
    }
    const auto relative =
        m_shouldRetrieveWithFullPath
            ? item.encodedPathUntilRoot()
            : dynamic_cast<const QVTLTFSSelectableFileItem&>(item).encodedSelectedPath();
    return info.setPaths(item.path(), joinPath(m_destinationRootPath, relative), relative);
}

void QVITransferInfo::failPlannedItem(QVIFileInfoStruct& info, int errorNumber)
{
    info.status = fileStatusForErrno(errorNumber);
    addError(transferErrorWithPosixCode(errorNumber, sourceOrigin(), TransferAction::Copy));
}

std::optional<std::string> QVITransferInfo::nameTakenBy(const std::string& sourcePath) const
{
    const auto taken = m_namesTaken.find(sourcePath);
    return taken == m_namesTaken.end() ? std::nullopt : std::optional(taken->second);
}

std::uint64_t QVITransferInfo::itemsSelected() const
{
    return differenceOrZero(itemsOnSource(),
                            transferSize().itemsProcessedInPreviousParts() + totalItemsSkipped());
}

std::uint64_t QVITransferInfo::itemsRemaining() const
{
    return differenceOrZero(itemsSelected(), completedItemCount());
}

void QVITransferInfo::updateBytesToCopy(std::uint64_t bytes)
{
    transferSize().updateBytesToCopy(bytes);
    m_connectInfoNode->setTotalUnitCount(
        static_cast<std::int64_t>(shouldVerify() ? kUnitsPerVerifiedByte * bytes : bytes));
}

void QVITransferInfo::updateItemsSkipped(std::uint64_t items)
{
    m_itemsSkippedInSpan = items;
    transferSize().addSkipped(items, 0);
}

void QVITransferInfo::updateBytesSkipped(std::uint64_t bytes)
{
    m_bytesSkippedInSpan = bytes;
    transferSize().addSkipped(0, bytes);
}

void QVITransferInfo::setMediaPoolName(const QString& name)
{
    const QString dated =
        "Media Pool - " + QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH.mm.ss");
    transferSize().setSpanningMediaPoolName(name.isEmpty() ? dated : name);
}

bool QVITransferInfo::willContinueSpanning() const
{
    const QVLTransferState state = transferState();
    return continueSpanning()
           && (state == QVLTransferState::Success || state == QVLTransferState::Warnings
               || state == QVLTransferState::CancelledWithReason);
}

/// A failed unmount ends the spanning, and leaves in doubt what the tape holds.
std::optional<SpannedArchive::Outcome> QVITransferInfo::spanningOutcome() const
{
    using enum SpannedArchive::Outcome;
    if (!transferSize().hasSpanned())
        return std::nullopt;
    if (willContinueSpanning())
        return Continuing;
    const QVLTransferState state = transferState();
    const bool hasEnded = state == QVLTransferState::Success || state == QVLTransferState::Warnings;
    return hasEnded && isSpanning() && !transferSize().isIncompleteTransfer() ? Complete
                                                                              : Incomplete;
}

void QVITransferInfo::settleSpanningPart()
{
    if (!isSpanning())
        return;

    std::uint64_t itemsFailed = 0;
    const std::size_t part = transferSize().partNumber();
    auto item = m_plannedItems.begin();
    enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool&) {
        if (needsAnotherTape(info)) {
            (*item)->cleanupSpanning();
        } else if (QVLFileInfoHasError(info)) {
            ++itemsFailed;
            (*item)->failOnSpanningPart(part);
        }
        ++item;
    });
    // These were planned, but their records were never saved.
    std::for_each(item, m_plannedItems.end(), std::mem_fn(&QVTLTFSFileItem::cleanupSpanning));
    transferSize().settlePart(itemsFailed, !diskFolder().rootFileItem().isOnSpanningPart());

    // This part's own failures are counted when its outcome is settled.
    const auto failedEarlier = transferSize().failedItemCountInPreviousParts();
    if (!continueSpanning() && failedEarlier > 0) {
        const QString text = tr("Items that failed on earlier tapes: %1").arg(failedEarlier);
        turnSuccessIntoWarnings(programError(QVLErrorCode::CouldNotWriteData, text));
    }
}

void QVITransferInfo::incrementCompletedUnitCount(std::uint64_t count)
{
    m_connectInfoNode->addCompletedUnitCount(
        static_cast<std::int64_t>(count), clampedTo<std::int32_t>(m_transferProgress.speed()),
        clampedTo<std::int32_t>(m_transferProgress.timeRemaining()));
}

bool QVITransferInfo::shouldUnmountAfterTransfer() const
{
    return shouldUnloadAfterTransfer()
           || (!m_moreTransfersAreQueued && ejectSetting() == preferences::kEjectUnmount);
}

bool QVITransferInfo::shouldUnloadAfterTransfer() const
{
    return (isArchive() && continueSpanning())
           || (!m_moreTransfersAreQueued && ejectSetting() == preferences::kEjectEject);
}

QString QVITransferInfo::ejectSetting() const
{
    return isArchive() ? preferences::ejectAfterArchive() : preferences::ejectAfterRetrieve();
}

void QVITransferInfo::setClarivoScore(const QString& score, double rawScore)
{
    const std::scoped_lock lock(m_mutex);
    m_status.clarivoScore = score;
    m_status.clarivoRawScore = rawScore;
}

void QVITransferInfo::setTransferLogFilePath(const std::string& path)
{
    const std::scoped_lock lock(m_mutex);
    m_status.transferLogFilePath = path;
}

} // namespace orvane
