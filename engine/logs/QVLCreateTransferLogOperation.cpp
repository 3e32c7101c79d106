#include "engine/logs/QVLCreateTransferLogOperation.h"

#include "engine/logs/LogTexts.h"
#include "engine/logs/QVLCreateMHLOperation.h"
#include "engine/logs/QVLTransferLogCreator.h"
#include "engine/logs/TransferLogHeader.h"
#include "engine/record/QVLFolder.h"
#include "engine/record/SpannedArchive.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include <fcntl.h>

#include <span>

namespace orvane {

using Checksums = QVLTransferLogCreator::Checksums;

void QVLCreateTransferLogOperation::main()
{
    setState(QVLTransferState::CreateTransferLog);
    sendInfoLog();
    if (!shouldCreateLogFile()) {
        logFinished();
        return;
    }
    if (const auto written = writeLog(); !written)
        reportFailure("Can't create Transfer Log.", written.error());
    logFinished();
    sendLogMessage("Transfer Result - "
                   + QVLStringFromTransferState(transferInfo().transferState()));
}

Result<void> QVLCreateTransferLogOperation::writeLog()
{
    const std::string path = logInfo().logFilePath();
    auto draft = createRootDirectory().and_then([&path] { return LogFile::createDraftFor(path); });
    if (!draft)
        return failure(draft.error());

    QVITransferInfo& record = transferInfo();
    const LateWarnings::Outcome written{record.transferState(), record.stateDescription()};
    QVLTransferLogCreator creator(std::move(*draft), record.checksumClass());
    creator.createHeaderWithTransferInfo(record);
    listFailedItems(creator);
    listTransferredItems(creator);
    listDuplicateItems(creator);
    listSkippedItems(creator);
    listSetAsideItems(creator);
    listItemsOnNoTape(creator);
    if (isCancelled()) {
        creator.keepAsCutOff();
        return failure(cutOffAtQuit());
    }
    return creator.finalizeLog(path).map([&] {
        record.setTransferLogFilePath(creator.path());
        record.lateWarnings()->logWritten(
            written, [path = creator.path()](const auto& before, const auto& now) {
                auto amended = amend(path, before, now);
                if (!amended)
                    sendLogMessage("Can't write the Transfer Log again: "
                                   + amended.error().description);
                return amended;
            });
    });
}

/// The log may be long, so it is copied as it is read; its outcome is in the header, which is
/// short.
Result<void> QVLCreateTransferLogOperation::amend(const std::string& path,
                                                  const LateWarnings::Outcome& written,
                                                  const LateWarnings::Outcome& now)
{
    constexpr std::size_t kChunk = 256 << 10;
    const std::string from =
        ('\n' + transferLogStatus(written.state, written.reason)).toStdString();
    const std::string to = ('\n' + transferLogStatus(now.state, now.reason)).toStdString();
    auto log = FileDescriptor::open(path, O_RDONLY | O_NOFOLLOW);
    auto draft = log.and_then([&](const FileDescriptor&) { return LogFile::createDraftFor(path); });
    if (!draft)
        return failure(draft.error());

    std::string head;
    std::string chunk(kChunk, '\0');
    bool isAmended = false;
    for (;;) {
        const auto read = log->read(std::as_writable_bytes(std::span(chunk)));
        if (!read)
            return failure(read.error());
        if (*read == 0)
            break;
        const std::string_view bytes(chunk.data(), *read);
        if (isAmended) {
            draft->append(bytes);
            continue;
        }
        head += bytes;
        if (const auto at = head.find(from); at != std::string::npos) {
            head.replace(at, from.size(), to);
            draft->append(head);
            isAmended = true;
        } else if (head.find("\n\n-- ") != std::string::npos) {
            break; // the items, and no outcome before them
        }
    }
    if (!isAmended)
        return posixFailure(EILSEQ, path); // not the log that was written
    return draft->replace(path);
}

void QVLCreateTransferLogOperation::listFailedItems(QVLTransferLogCreator& creator)
{
    // A clean transfer has none, which saves a pass over all its records.
    if (transferInfo().transferState() == QVLTransferState::Success)
        return;
    transferInfo().enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool& stop) {
        if ((stop = isCancelled()))
            return;
        if (!QVLFileInfoHasError(info))
            return;
        if (!creator.isInSection())
            creator.beginSection("Failed items");
        const auto holder = info.status == fileStatusFor(QVLErrorCode::SameNameOnTape)
                                ? transferInfo().nameTakenBy(info.sourcePath)
                                : std::nullopt;
        creator.addWarningLogForFile(info,
                                     holder ? nameTakenText(info.sourcePath, *holder) : QString());
        itemLogged();
    });
}

void QVLCreateTransferLogOperation::listTransferredItems(QVLTransferLogCreator& creator)
{
    const Checksums checksums = transferInfo().shouldVerify() ? Checksums::list : Checksums::omit;
    creator.beginSection("Transferred items");
    transferInfo().enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool& stop) {
        if ((stop = isCancelled()))
            return;
        // A copy that failed its verification is listed once, among the failed items.
        if (info.copiedSize != info.size || QVLFileInfoHasError(info))
            return;
        creator.addTransferLogForFile(info, checksums,
                                      QVLCreateMHLOperation::reasonLeftOut(transferInfo(), info));
        itemLogged();
    });
}

void QVLCreateTransferLogOperation::listDuplicateItems(QVLTransferLogCreator& creator)
{
    if (transferInfo().duplicateFileCount() == 0)
        return;
    creator.beginSection("Duplicate items (already on destination)");
    transferInfo().enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool& stop) {
        if ((stop = isCancelled()))
            return;
        if (info.status != FileStatus::Duplicate)
            return;
        creator.addTransferLogForFile(info, Checksums::omit);
        itemLogged();
    });
}

void QVLCreateTransferLogOperation::listSkippedItems(QVLTransferLogCreator& creator)
{
    if (transferInfo().itemsSkippedInSpan() == 0)
        return;
    creator.beginSection("Skipped items (user selected for skipping)");
    for (const SkippedFile& file : transferInfo().skippedFiles()) {
        if (isCancelled())
            return;
        creator.addSkippedFile(file);
        itemLogged();
    }
}

/// Each earlier item that a new one took the name of, and what it is called now.
void QVLCreateTransferLogOperation::listSetAsideItems(QVLTransferLogCreator& creator)
{
    if (transferInfo().setAsideItems().empty())
        return;
    creator.beginSection("Items set aside (what was there before, kept beside the new item)");
    for (const SetAsideItem& item : transferInfo().setAsideItems()) {
        creator.addSetAsideItem(item);
        itemLogged();
    }
}

} // namespace orvane

namespace orvane {

/// The source tree keeps the marks of every part: an item without one waited for a further tape,
/// and one that failed on an earlier part says which. This part's own failures are its records.
void QVLCreateTransferLogOperation::listItemsOnNoTape(QVLTransferLogCreator& creator)
{
    if (transferInfo().spanningOutcome() != SpannedArchive::Outcome::Incomplete)
        return;
    creator.beginSection("Items on no tape");
    transferInfo().enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool& stop) {
        if ((stop = isCancelled()))
            return;
        if (!QVLFileInfoHasError(info))
            return;
        creator.addSkippedFile({.path = info.relativePath, .size = info.size});
        itemLogged();
    });
    const std::size_t part = transferInfo().transferSize().partNumber();
    const auto failedEarlier = [part](const QVTLTFSFileItem& item) {
        const std::size_t failedOn = item.spanningPartFailedOn();
        return failedOn != 0 && failedOn < part;
    };
    QVTLTFSSelectableFileItem& root = transferInfo().diskFolder().rootFileItem();
    root.enumerateSorted([&](QVTLTFSFileItem& item, bool&) {
        if (&item == static_cast<QVTLTFSFileItem*>(&root)
            || (item.isOnSpanningPart() && !failedEarlier(item)))
            return;
        creator.addSkippedFile(
            {.path = item.relativePathToCopy().value_or(item.path()), .size = item.size()});
        itemLogged();
    });
}

} // namespace orvane
