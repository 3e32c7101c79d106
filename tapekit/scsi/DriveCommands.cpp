#include "tapekit/scsi/DriveCommands.h"

#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/CDB.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tapekit/scsi/SCSITask.h"

namespace orvane {
namespace {

constexpr std::uint32_t kInquiryLength = 36;

} // namespace

DeviceReport SCSILibSendTestUnitReadyCommand(ScsiTransport& device)
{
    const QByteArray cdb = CDBBuilder(SCSIOpCode::TestUnitReady).build().value();
    const auto outcome = runTask(device, {.cdb = cdb, .timeout = commandTimeout()});

    DeviceReport report{.testUnitReadyStatus = static_cast<unsigned>(outcome.status)};
    if (outcome.transportError) {
        report.taskError =
            errorFromTransport("TestUnitReady Error Executing Task", *outcome.transportError);
    } else if (outcome.status == SCSITaskStatus::CheckCondition
               || outcome.status == SCSITaskStatus::Busy) {
        report.testUnitReadySenseError = errorDescriptionFromSenseData(outcome.sense);
    }
    return report;
}

Result<bool> DetectRemovableMedia(ScsiTransport& device)
{
    const QByteArray cdb = CDBBuilder(SCSIOpCode::Inquiry).byte(4, kInquiryLength).build().value();
    return runRecordedTask(
               device, {.cdb = cdb, .dataInLength = kInquiryLength, .timeout = commandTimeout()})
        .dataOr(testCommandErrorWithMessage)
        .map([](const QByteArray& data) { return bitAt(data, 1, 7); });
}

Result<bool> TestDeviceForRemovableMedia(SCSIHandle handle)
{
    return SCSILibInterface(handle).performBlock(DetectRemovableMedia);
}

Result<void> SCSILibSendLoadUnloadCommand(ScsiTransport& device, bool load)
{
    const QByteArray cdb = CDBBuilder(SCSIOpCode::LoadUnload).byte(4, load).build().value();
    return runTask(device, {.cdb = cdb, .timeout = commandTimeout()})
        .completionOr(commandErrorWithMessage);
}

} // namespace orvane
