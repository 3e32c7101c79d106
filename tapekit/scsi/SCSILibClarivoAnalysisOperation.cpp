#include "tapekit/scsi/SCSILibClarivoAnalysisOperation.h"

#include "platform/Log.h"
#include "platform/Numbers.h"
#include "tapekit/scsi/LogSenseCommand.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"
#include "tapekit/scsi/SCSILibClarivoCalibration.h"

namespace orvane {
namespace {

void logFailure(const Error& error)
{
    sendLogMessage("Clarivo Analysis Error: " + error.description);
}

ClarivoCounters countersFrom(const QVariantMap& page)
{
    const auto counter = [&](int parameter) {
        return page.value(numberKey(parameter)).toULongLong();
    };
    return {.outboundWriteSkips10E = counter(0x10E),
            .inboundWriteSkips10F = counter(0x10F),
            .outboundReadSkips134 = counter(0x134),
            .inboundReadSkips135 = counter(0x135),
            .outboundDataSets150 = counter(0x150),
            .inboundDataSets151 = counter(0x151),
            .outboundDataSets160 = counter(0x160),
            .inboundDataSets161 = counter(0x161)};
}

Result<QVariantMap> scoreCartridge(const QString& volumeSerialNumber,
                                   const ClarivoCounters& counters)
{
    SCSILibClarivoCalibration calibrator;
    const auto computed = calibrator.readFromJSONWithSerialNumber(volumeSerialNumber).and_then([&] {
        return calibrator.performCalibrationMath(counters);
    });
    if (!computed)
        return failure(computed.error());

    const ClarivoQualities& qualities = calibrator.qualities();
    return QVariantMap{
        {kORVClarivoCalibratedForwardWriteQuality,
         clampedTo<qint64>(qualities.calibratedForwardWriteQuality)},
        {kORVClarivoCalibratedReverseWriteQuality,
         clampedTo<qint64>(qualities.calibratedReverseWriteQuality)},
        {kORVClarivoCalibratedForwareReadQuality,
         clampedTo<qint64>(qualities.calibratedForwardReadQuality)},
        {kORVClarivoCalibratedReverseReadQuality,
         clampedTo<qint64>(qualities.calibratedReverseReadQuality)},
        {kORVClarivoScore, calibrator.score()},
        {kORVClarivoRawScore, calibrator.rawScore()},
    };
}

} // namespace

SCSILibClarivoAnalysisOperation::SCSILibClarivoAnalysisOperation(SCSIHandle handle,
                                                                 QString volumeSerialNumber,
                                                                 Completion<QVariantMap> received)
    : SCSILibOperation(handle)
    , m_volumeSerialNumber(std::move(volumeSerialNumber))
    , m_received(std::move(received))
{}

void SCSILibClarivoAnalysisOperation::main()
{
    m_received(analyse());
}

Result<QVariantMap> SCSILibClarivoAnalysisOperation::analyse() const
{
    const auto page = tryRepeatedly(kSCSIDeviceClarivoUpdateInterval, [this] {
        return fetchLogSensePage3EAttributeInfo().or_else(logFailure);
    });
    if (!page)
        return page;
    return scoreCartridge(m_volumeSerialNumber, countersFrom(*page)).or_else(logFailure);
}

Result<QVariantMap> SCSILibClarivoAnalysisOperation::fetchLogSensePage3EAttributeInfo() const
{
    return interface().performBlock([](ScsiTransport& device) -> Result<QVariantMap> {
        auto page = SCSILibSendReadLogSenseCommand(device, kLogPageErrorCounters);
        if (!page || page->contains(kSCSIDeviceInfoKeySenseError))
            return failure(
                errorWithCode(SCSIErrorCode::LogPageNotFound, "Log Sense page 3E Not Found"));
        return page;
    });
}

} // namespace orvane
