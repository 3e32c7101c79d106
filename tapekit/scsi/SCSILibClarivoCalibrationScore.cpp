// Scoring a cartridge: the drive's error rates against those that the factory measured.

#include "platform/Log.h"
#include "tapekit/scsi/SCSILibClarivoCalibration.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr int kRateCount = clarivo_width::kRates;
constexpr double kSmallestDivisor = 0.00001;
/// The quality of a cartridge that is as good as when it left the factory.
constexpr double kFactoryQuality = 3.0;
constexpr double kBadQuality = 5.0;

double errorRate(std::uint64_t skips, std::uint64_t dataSets)
{
    return static_cast<double>(skips) / std::max(static_cast<double>(dataSets), kSmallestDivisor);
}

double quality(double rate, double factoryRate)
{
    return rate * kFactoryQuality / std::max(factoryRate, kSmallestDivisor);
}

template <typename Number>
void logFigures(const char* heading, std::initializer_list<std::pair<const char*, Number>> figures)
{
    sendLogMessage(heading);
    for (const auto& [label, value] : figures) {
        if constexpr (std::is_floating_point_v<Number>)
            sendLogMessage(label + QString::number(value, 'f'));
        else
            sendLogMessage(label + QString::number(value));
    }
}

void logCounters(const ClarivoCounters& counters)
{
    logFigures<std::uint64_t>("Clarivo calibration LogSense....",
                              {{" outboundWriteSkips  [0x10E] ", counters.outboundWriteSkips10E},
                               {" inboundWriteSkips   [0x10F] ", counters.inboundWriteSkips10F},
                               {" outboundReadSkips   [0x134] ", counters.outboundReadSkips134},
                               {" inboundReadSkips    [0x135] ", counters.inboundReadSkips135},
                               {" outboundDataSets160 [0x160] ", counters.outboundDataSets160},
                               {" inboundDataSets161  [0x161] ", counters.inboundDataSets161},
                               {" outboundDataSets150 [0x150] ", counters.outboundDataSets150},
                               {" inboundDataSets151  [0x151] ", counters.inboundDataSets151}});
}

void logQualities(const ClarivoQualities& qualities)
{
    logFigures<double>(
        "Clarivo calibration FINAL results....",
        {{" calibratedForwardWriteQuality ", qualities.calibratedForwardWriteQuality},
         {" calibratedReverseWriteQuality ", qualities.calibratedReverseWriteQuality},
         {" calibratedForwardReadQuality ", qualities.calibratedForwardReadQuality},
         {" calibratedReverseReadQuality ", qualities.calibratedReverseReadQuality}});
}

} // namespace

double SCSILibClarivoCalibration::averageValueOfFieldWithKey(const QString& key, int offset,
                                                             int size) const
{
    const QVariantList values = numbers(key);
    if (size <= 0 || values.size() != kRateCount)
        return 0;
    double sum = 0;
    for (const QVariant& value : values.mid(offset, size))
        sum += value.toDouble();
    return sum / size;
}

Result<void> SCSILibClarivoCalibration::performCalibrationMath(const ClarivoCounters& counters)
{
    for (const QString& key :
         {kClarivoReadFwdCal, kClarivoReadRevCal, kClarivoWriteFwdCal, kClarivoWriteRevCal}) {
        if (numbers(key).size() != kRateCount)
            return incompleteCalibration();
    }
    const double fwdReadCal = averageValueOfFieldWithKey(kClarivoReadFwdCal, 0, kRateCount);
    const double revReadCal = averageValueOfFieldWithKey(kClarivoReadRevCal, 0, kRateCount);
    const double fwdWriteCal = averageValueOfFieldWithKey(kClarivoWriteFwdCal, 0, kRateCount);
    const double revWriteCal = averageValueOfFieldWithKey(kClarivoWriteRevCal, 0, kRateCount);
    const double forwardWriteErrors =
        errorRate(counters.outboundWriteSkips10E, counters.outboundDataSets160);
    const double reverseWriteErrors =
        errorRate(counters.inboundWriteSkips10F, counters.inboundDataSets161);
    const double forwardReadErrors =
        errorRate(counters.outboundReadSkips134, counters.outboundDataSets150);
    const double reverseReadErrors =
        errorRate(counters.inboundReadSkips135, counters.inboundDataSets151);
    m_qualities = {.calibratedForwardWriteQuality = quality(forwardWriteErrors, fwdWriteCal),
                   .calibratedReverseWriteQuality = quality(reverseWriteErrors, revWriteCal),
                   .calibratedForwardReadQuality = quality(forwardReadErrors, fwdReadCal),
                   .calibratedReverseReadQuality = quality(reverseReadErrors, revReadCal)};

    logFigures<double>("Clarivo calibration....", {{" fwdReadCal  average ", fwdReadCal},
                                                   {" revReadCal  average ", revReadCal},
                                                   {" fwdWriteCal average ", fwdWriteCal},
                                                   {" revWriteCal average ", revWriteCal}});
    logCounters(counters);
    logFigures<double>("Clarivo calibration intermediate numbers....",
                       {{" forwardWriteErrors ", forwardWriteErrors},
                        {" reverseWriteErrors ", reverseWriteErrors},
                        {" forwardReadErrors ", forwardReadErrors},
                        {" reverseReadErrors ", reverseReadErrors}});
    logQualities(m_qualities);
    return {};
}

double SCSILibClarivoCalibration::rawScore() const
{
    double sum = 0;
    int measured = 0;
    for (const double value :
         {m_qualities.calibratedForwardWriteQuality, m_qualities.calibratedReverseWriteQuality,
          m_qualities.calibratedForwardReadQuality, m_qualities.calibratedReverseReadQuality}) {
        sum += value;
        measured += value != 0;
    }
    return measured == 0 ? 0 : sum / measured;
}

QString SCSILibClarivoCalibration::score() const
{
    if (rawScore() < kFactoryQuality)
        return "Good";
    return rawScore() < kBadQuality ? "Marginal" : "Bad";
}

} // namespace orvane
