#include "tapekit/scsi/SCSITask.h"

#include "tapekit/scsi/SCSIDeviceInfo.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILibState.h"

namespace orvane {

Result<QByteArray> SCSITaskOutcome::dataOr(Error (*commandError)(const QString&)) const
{
    if (isGood())
        return data;
    if (status == SCSITaskStatus::CheckCondition)
        return failCommand(errorFromSenseData(sense));
    return failCommand(commandError("Couldn't execute SCSI Task"));
}

Result<void> SCSITaskOutcome::completionOr(Error (*commandError)(const QString&)) const
{
    if (transportError)
        return failCommand(errorFromTransport("Executing Task", *transportError));
    return dataOr(commandError).map([](const QByteArray&) {});
}

SCSITaskOutcome runTask(ScsiTransport& device, const ScsiTask& task)
{
    const auto answer = device.execute(task);
    if (!answer)
        return {.transportError = answer.error()};
    return {SCSITaskStatus(answer->status), answer->sense, answer->data};
}

SCSITaskOutcome runRecordedTask(ScsiTransport& device, const ScsiTask& task)
{
    SCSITaskOutcome outcome = runTask(device, task);
    const LockedSCSILibState state;
    state->lastTaskStatus = outcome.status;
    state->lastSenseData = outcome.sense;
    return outcome;
}

Result<QVariantMap> runQuery(ScsiTransport& device, const Result<QByteArray>& cdb,
                             std::uint32_t allocationLength,
                             const std::function<Result<QVariantMap>(const QByteArray&)>& parse)
{
    if (!cdb)
        return failCommand(cdb.error());
    const auto outcome = runRecordedTask(
        device, {.cdb = *cdb, .dataInLength = allocationLength, .timeout = kSCSIQueryTimeout});
    if (outcome.isGood())
        return parse(outcome.data);
    return QVariantMap{{kSCSIDeviceInfoKeySenseError,
                        outcome.transportError ? outcome.transportError->description
                                               : errorDescriptionFromSenseData(outcome.sense)}};
}

} // namespace orvane
