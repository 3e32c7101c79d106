#include "engine/steps/QVLUnmountDriveOperation.h"

#include "engine/EngineNotifications.h"
#include "tapekit/drives/DriveErrors.h"
#include "tapekit/drives/QVTLTODriveManager.h"
#include "tapekit/ltfs/VolumeAttributes.h"

namespace orvane {

namespace {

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
        return;
    }
    setState(QVLTransferState::Unmounting);
    sendInfoLog();
    unmount();
}

void QVLUnmountDriveOperation::writeIndex()
{
    const auto written = transferInfo().openTapeRoot().and_then(writeVolumeIndex);
    if (written) {
        drive()->setHasUnwrittenIndex(false);
        return;
    }
    Error error = written.error();
    error.description = tr("Couldn't write the tape's index: %1").arg(error.description);
    log(error.description);
    transferInfo().turnSuccessIntoWarnings(error);
}

void QVLUnmountDriveOperation::unmount()
{
    auto result = driveManager().synchronousUnmountDrive(drive());
    while (!result && userWantsRetry(result.error())) {
        // A later attempt succeeds after a repair or a change of tape, which bring no file back.
        if (!isIndexLost(result))
            result = driveManager().synchronousUnmountDrive(drive());
    }

    if (!result) {
        transferInfo().setSpanning(false);
        transferInfo().turnSuccessIntoWarnings(result.error());
        return;
    }
    transferInfo().setDidUnmountTape();
    sendResultsLog();
}

bool QVLUnmountDriveOperation::userWantsRetry(const Error& error) const
{
    const QVariantMap answer = askUser({
        {QVLUserInfoErrorKey, QVariant::fromValue(error)},
        {QVLUserInfoButtonTitles, QStringList{tr("Retry"), tr("Stop")}},
    });
    return answer.value(QVLUserInfoReturnCodeKey).toInt() == kFirstButtonReturnCode;
}

} // namespace orvane
