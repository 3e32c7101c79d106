#include "tapekit/scsi/DiagnosticCommands.h"

#include "platform/Log.h"
#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/CDB.h"
#include "tapekit/scsi/LogSenseCommand.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tapekit/scsi/SCSITask.h"

namespace orvane {
namespace {

constexpr std::uint32_t kSenseLength = 96;
constexpr std::uint32_t kTestDataLength = 1024;

QVariantMap senseFields(const QByteArray& sense)
{
    const auto hex = [](int value) { return QString::asprintf("%2.2x", value); };
    const auto decimal = [&](int at) { return QString::number(fieldAt(sense, at)); };
    const auto text = [&](int first, int last) {
        return QString::fromLatin1(sense.mid(first, last - first + 1).split('\0').first());
    };

    QVariantMap fields{
        {"ResponseCode", hex(fieldAt(sense, 0) & 0x7F)},
        {"SenseKey", hex(fieldAt(sense, 2) & 0x0F)},
        {"AdditionalSenseLength", decimal(7)},
        {"AdditionalSenseCode", hex(fieldAt(sense, 12))},
        {"AdditionalSenseCodeQualifier", hex(fieldAt(sense, 13))},
        {"AdditionalSenseCodeBits", hex(fieldAt(sense, 15))},
        {"FieldPointer", QString::asprintf("%4.4x", fieldAt(sense, 16, 2))},
    };
    constexpr int standardAdditionalLength = 10;
    if (fieldAt(sense, 7) > standardAdditionalLength) {
        fields["VolumeLabel"] = text(22, 28);
        fields["TapeDir/Partitions"] = decimal(40);
        fields[kSCSIDeviceInfoKeyCartridgeGenType] = decimal(41);
        fields[kSCSIDeviceInfoKeySerialNumber] = text(86, 95);
    }
    return fields;
}

QVariantMap senseDump(const QByteArray& sense)
{
    constexpr int rowSize = 8;
    QVariantMap rows;
    for (int first = 0; first < sense.size(); first += rowSize) {
        QString row = QString::asprintf("[%4.4x - %4.4x]", first, first + rowSize - 1);
        for (int at = first; at < first + rowSize; ++at)
            row += QString::asprintf("%2.2x, ", fieldAt(sense, at));
        rows[QString::asprintf("row %2.2d", first / rowSize)] = row;
    }
    return rows;
}

Result<QVariantMap> readSerialNumber(ScsiTransport& device)
{
    const auto page = SCSILibSendReadLogSenseCommand(device, kLogPageDeviceStatistics);
    if (!page)
        return failure(errorWithCode(SCSIErrorCode::BadValue, "Log Sense page 20 Not Found"));
    const QVariant serial = page->value(numberKey(kLogParameterDriveSerialNumber));
    if (!serial.isValid())
        return failure(
            errorWithCode(SCSIErrorCode::BadValue, "Tape Device Serial Number Not Found"));
    systemLog(QString(" sn [%1]").arg(serial.toString()));
    return QVariantMap{{"Device Serial Number", serial.toString().trimmed()}};
}

} // namespace

Result<QVariantMap> GetDeviceSense(ScsiTransport& device, bool parse)
{
    const QByteArray cdb =
        CDBBuilder(SCSIOpCode::RequestSense).byte(4, kSenseLength).build().value();
    return runRecordedTask(device,
                           {.cdb = cdb, .dataInLength = kSenseLength, .timeout = kSCSIQueryTimeout})
        .dataOr(commandErrorWithMessage)
        .map(parse ? senseFields : senseDump);
}

Result<void> SendTestCommand(ScsiTransport& device, const QByteArray& cdb)
{
    return runRecordedTask(
               device, {.cdb = cdb, .dataInLength = kTestDataLength, .timeout = kSCSIQueryTimeout})
        .completionOr(commandErrorWithMessage);
}

Result<void> TestCommand(const QByteArray& cdb)
{
    for (int i = 1; i < cdb.size(); ++i)
        systemLog(QString::asprintf("testCmd[%d] %d %x", i, fieldAt(cdb, i), fieldAt(cdb, i)));

    const SCSILibInterface robot(
        LockedSCSILibState()->currentRobot.value_or(SCSI_Drive()).scsiHandle);
    const auto sent =
        robot.performBlock([&](ScsiTransport& device) { return SendTestCommand(device, cdb); });

    const LockedSCSILibState state;
    if (!sent)
        state->currentError = sent.error();
    if (state->currentRobot)
        state->currentRobot->error = state->currentError;
    return sent;
}

Result<QVariantMap> getBasicTapeInfo(SCSIHandle handle)
{
    return SCSILibInterface(handle).performBlock(readSerialNumber);
}

} // namespace orvane
