#include "engine/steps/QVLUnmountDriveOperation.h"

#include "engine/record/EngineNotifications.h"
#include "engine/record/TransferErrors.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/base/DriveErrors.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/drives/QVTLTODriveManager.h"
#include "tapekit/ltfs/VolumeAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace orvane {

namespace {

constexpr const char* kLostAndFoundFolder = "_ltfs_lostandfound";

bool isIndexLost(const Result<void>& unmounted)
{
    const Error lost = indexNotWrittenError();
    return !unmounted && unmounted.error().is(lost.domain, lost.code);
}

} // namespace

void QVLUnmountDriveOperation::main()
{
    // Whether the tape must leave depends on what is left for the next one.
    transferInfo().settleSpanningPart();

    if (!transferInfo().shouldUnmountAfterTransfer()) {
        sendLogMessage("Won't unmount.");
        if (isArchive())
            writeIndex();
    } else {
        setState(QVLTransferState::Unmounting);
        sendInfoLog();
        unmount();
    }
    transferInfo().settleOutcome();
}

void QVLUnmountDriveOperation::writeIndex()
{
    // Nothing can have been added to a write-protected tape, and its index cannot be written.
    if (drive()->writeProtect())
        return;
    const auto written = transferInfo().openTapeRoot().and_then(writeVolumeIndex);
    if (written) {
        drive()->setHasUnwrittenIndex(false);
        return;
    }
    Error error = written.error();
    error.description = tr("Couldn't write the tape's index: %1").arg(error.description);
    log(error.description);
    transferInfo().addError(error);
    // The files are on the mounted volume, but the tape holds none of them until an index does.
    withdrawEverything(tr("The tape's index wasn't written. Unmount the tape, "
                          "repair it if it asks for that, then archive again."));
}

void QVLUnmountDriveOperation::unmount()
{
    auto result = driveManager().synchronousUnmountDrive(drive());
    // A repair or a change of tape lets a later attempt succeed, but brings no file back.
    while (!result && !isIndexLost(result) && userWantsRetry(result.error()))
        result = driveManager().synchronousUnmountDrive(drive());

    if (result) {
        transferInfo().setDidUnmountTape();
        sendResultsLog();
        return;
    }
    transferInfo().setSpanning(false);
    if (!isIndexLost(result)) {
        transferInfo().turnSuccessIntoWarnings(result.error());
        return;
    }
    tellIndexIsLost(result.error());
    if (isArchive())
        withdrawWhatTheIndexLacks(result.error());
    else
        transferInfo().turnSuccessIntoWarnings(result.error());
}

/// A tape that is mounted again has been repaired meanwhile, and shows what its index holds.
void QVLUnmountDriveOperation::withdrawWhatTheIndexLacks(const Error& error)
{
    QVITransferInfo& record = transferInfo();
    record.addError(error);
    const auto root = record.openTapeRoot();
    if (!root) {
        withdrawEverything(
            isDriveGone(error)
                ? tr("The drive went away before the tape's index was written, and a tape left "
                     "without its index is what Repair... is for. Connect the drive again, choose "
                     "Repair... in its menu, which writes a new index from what is on the tape, "
                     "then archive again.")
                : tr("The tape's index wasn't written, and a tape left without its index is what "
                     "Repair... is for. Choose Repair... in the drive's menu, which writes a new "
                     "index from what is on the tape, then archive again."));
        sendLogMessage(logName() + " - "
                       + tr("A repair keeps what was written after the last "
                            "index in the folder '%1' on the tape.")
                             .arg(kLostAndFoundFolder));
        return;
    }

    const std::string& mountPath = record.tapeMountPath();
    withdrawItemsNotOnTape(
        [&](const QVIFileInfoStruct& info) {
            const auto relative = pathRelativeTo(info.destinationPath, mountPath);
            struct stat status {};
            if (!relative || relative->empty()
                || ::fstatat(root->descriptor(), relative->c_str(), &status, AT_SYMLINK_NOFOLLOW)
                       != 0)
                return false;
            if ((status.st_mode & S_IFMT) != (info.stat.st_mode & S_IFMT))
                return false;
            return info.isDirectory
                   || (status.st_size == static_cast<off_t>(info.size)
                       && status.st_mtim.tv_sec == info.stat.st_mtimespec.seconds
                       && status.st_mtim.tv_nsec == info.stat.st_mtimespec.nanoseconds);
        },
        tr("The tape's index wasn't written, and the repaired tape lacks what was archived "
           "after its last index. Archive again."));

    struct stat lostAndFound {};
    if (::fstatat(root->descriptor(), kLostAndFoundFolder, &lostAndFound, 0) == 0) {
        const QString note = tr("The repair kept what was written after the last index in the "
                                "folder '%1' on the tape.")
                                 .arg(kLostAndFoundFolder);
        record.completedWithTransferState(QVLTransferState::Failed,
                                          record.stateDescription() + ' ' + note);
    }
}

/// The index holds what it held before the archive. The re-index catalogued all that the volume
/// showed, items that failed or were set aside included, so the catalogue goes back to that too.
void QVLUnmountDriveOperation::withdrawEverything(const QString& reason)
{
    withdrawItemsNotOnTape([](const QVIFileInfoStruct&) { return false; }, reason);
    tellCatalogLacks(tapeCatalog().restore(transferInfo().catalogBeforeReindex()));
}

/// The catalogue was brought up to date from the mounted volume before its index was lost, so the
/// items that the index lacks leave the catalogue too.
void QVLUnmountDriveOperation::withdrawItemsNotOnTape(
    const std::function<bool(const QVIFileInfoStruct&)>& isOnTape, const QString& reason)
{
    QVITransferInfo& record = transferInfo();
    std::vector<std::string> tapePaths;
    for (const std::string& path : record.withdrawItemsNotOnTape(isOnTape, reason)) {
        if (auto relative = pathRelativeTo(path, record.tapeMountPath());
            relative && !relative->empty())
            tapePaths.push_back(std::move(*relative));
    }
    if (tapePaths.empty())
        return;
    // What it could not take out stays in the catalogue, which then says more than the tape.
    tellCatalogLacks(tapeCatalog().removeItems(std::move(tapePaths)));
}

/// The catalogue now says more, or less, than the tape holds: the transfer's errors say so too.
void QVLUnmountDriveOperation::tellCatalogLacks(const catalog::CatalogWrite& written)
{
    if (written.isUpToDate())
        return;
    const QString lacks = written.describeLacks();
    log(lacks);
    transferInfo().addError(
        programError(QVLErrorCode::CouldNotWriteData, lacks, toQString(tapeCatalog().path())));
}

catalog::TapeCatalog& QVLUnmountDriveOperation::tapeCatalog() const
{
    return driveManager().catalogs().forTape(transferInfo().tape());
}

bool QVLUnmountDriveOperation::userWantsRetry(const Error& error) const
{
    const AppWarningAnswer answer =
        askUser({.error = error, .buttonTitles = {tr("Retry"), tr("Stop")}});
    return answer.returnCode == kFirstButtonReturnCode;
}

/// Trying again cannot bring the index back, so the user is told, and can only go on.
void QVLUnmountDriveOperation::tellIndexIsLost(const Error& error) const
{
    askUser({.error = error, .buttonTitles = {tr("Stop")}});
}

} // namespace orvane
