#include "tapekit/scsi/ChangerCommands.h"

#include "tapekit/scsi/CDB.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tapekit/scsi/SCSITask.h"

namespace orvane {
namespace {

constexpr std::chrono::minutes kMoveTimeout{13};
constexpr std::uint32_t kAllocationLength = 0xFFFF;
constexpr int kMostElements = 1024;

bool isInvalidFieldInCDB(const SCSITaskOutcome& outcome)
{
    constexpr int illegalRequest = 0x05;
    constexpr int invalidFieldInCDB = 0x24;
    return outcome.status == SCSITaskStatus::CheckCondition
           && (outcome.sense[2] & 0x0F) == illegalRequest && outcome.sense[12] == invalidFieldInCDB;
}

} // namespace

Result<void> SendMoveMediumCommand(ScsiTransport& device, int source, int destination)
{
    const auto cdb = CDBBuilder(SCSIOpCode::MoveMedium)
                         .byte(4, source >> 8)
                         .byte(5, source & 0xFF)
                         .byte(6, destination >> 8)
                         .byte(7, destination & 0xFF)
                         .build();
    if (!cdb)
        return failCommand(cdb.error());
    return runRecordedTask(device, {.cdb = *cdb, .timeout = kMoveTimeout})
        .dataOr(moveMediumCommandErrorWithMessage)
        .map([](const QByteArray&) {});
}

Result<SCSILibraryElementList> SendReadElementStatusCommand(ScsiTransport& device, bool volumeTags,
                                                            SCSILibraryElementType type,
                                                            bool deviceIdentifiers)
{
    const auto cdb = CDBBuilder(SCSIOpCode::ReadElementStatus)
                         .bits(1, 4, 4, volumeTags)
                         .bits(1, 3, 0, static_cast<unsigned>(type))
                         .bytes(4, 5, kMostElements)
                         .bits(6, 0, 0, deviceIdentifiers)
                         .bytes(7, 9, kAllocationLength)
                         .build();
    if (!cdb)
        return failCommand(cdb.error());
    const SCSITaskOutcome outcome = runRecordedTask(
        device,
        {.cdb = *cdb, .dataInLength = kAllocationLength, .timeout = kSCSITaskTimeoutDuration});
    if (deviceIdentifiers && isInvalidFieldInCDB(outcome))
        return SendReadElementStatusCommand(device, volumeTags, type, false);
    return outcome.dataOr(readElementCommandErrorWithMessage).and_then([](const QByteArray& data) {
        return ExtractElementListFromRawData(data, kAllocationLength);
    });
}

Result<void> SCSILibSendMoveMediumCommand(const SCSILibInterface& robot, int source,
                                          int destination)
{
    const auto sent = robot.performFetchBlock(
        [=](ScsiTransport& device) { return SendMoveMediumCommand(device, source, destination); });
    if (!sent)
        return failure(errorWithCode(SCSIErrorCode::MoveMedium, sent.error().description));
    return *sent;
}

Result<SCSILibraryElementList> SCSILibReadAllElementStatusDataCommand(const SCSILibInterface& robot,
                                                                      bool volumeTags)
{
    const auto sent = robot.performFetchBlock([=](ScsiTransport& device) {
        return SendReadElementStatusCommand(device, volumeTags, SCSILibraryElementType::Unknown,
                                            true);
    });
    if (!sent)
        return failure(
            readElementCommandErrorWithMessage("SCSI Task - " + sent.error().description));
    return *sent;
}

} // namespace orvane
