#include "tapekit/scsi/LogSenseCommand.h"

#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/CDB.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tapekit/scsi/SCSITask.h"

namespace orvane {
namespace {

constexpr std::uint32_t kAllocationLength = 0xFFFF;
constexpr int kLargestPageControl = 3;
constexpr int kHeaderSize = 4; // of the page, and of each parameter

/// Invalid for an error counter of a width that no counter has.
QVariant parameterValue(int page, bool isBinary, const QByteArray& bytes)
{
    if (page != kLogPageErrorCounters)
        return isBinary ? QVariant(bytes) : QVariant(QString::fromLatin1(bytes));
    if (bytes.size() == 4 || bytes.size() == 8)
        return static_cast<quint64>(bigEndianAt(bytes, 0, bytes.size()));
    return {};
}

Result<QVariantMap> parsePage(int page, const QByteArray& data)
{
    if (data.size() < kHeaderSize || (fieldAt(data, 0) & 0x3F) != page)
        return failCheck("SCSILibSendReadLogSenseCommand: transferCount too small");
    constexpr auto overrun = "SCSILibSendReadLogSenseCommand: dlen too large";
    const int end = kHeaderSize + fieldAt(data, 2, 2);
    if (end > data.size())
        return failCheck(overrun);

    QVariantMap parameters;
    for (int at = kHeaderSize; end - at >= kHeaderSize;) {
        const int length = fieldAt(data, at + 3);
        if (at + kHeaderSize + length > end)
            return failCheck(overrun);
        const QVariant value =
            parameterValue(page, bitAt(data, at + 2, 1), data.sliced(at + kHeaderSize, length));
        if (value.isValid())
            parameters[numberKey(fieldAt(data, at, 2))] = value;
        at += kHeaderSize + length;
    }
    return parameters;
}

} // namespace

Result<QVariantMap> SCSILibSendReadLogSenseCommand(ScsiTransport& device, int page, int subpage,
                                                   int pageControl)
{
    if (pageControl > kLargestPageControl)
        return failCheck("SCSILibSendReadLogSenseCommand: pageControl too large");
    const auto cdb = CDBBuilder(SCSIOpCode::LogSense)
                         .bits(2, 7, 6, pageControl)
                         .bits(2, 5, 0, page)
                         .byte(3, subpage)
                         .bytes(7, 8, kAllocationLength)
                         .build();
    return runQuery(device, cdb, kAllocationLength, std::bind_front(parsePage, page));
}

} // namespace orvane
