#include "tapekit/scsi/SCSILibClarivoCalibration.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "tapekit/scsi/SCSIErrors.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

constexpr int kRateCount = 8;
constexpr double kSmallestDivisor = 0.00001;
/// The quality of a cartridge that is as good as when it left the factory.
constexpr double kFactoryQuality = 3.0;
constexpr double kBadQuality = 5.0;

std::string calibrationFolder()
{
    return joinPath(qvi_applicationSupportDirectory().value_or(places::dataFolder()),
                    kQVIClarivoOutputDirectoryName.toStdString());
}

tl::unexpected<Error> noCalibration(const QString& text)
{
    return failure(errorWithCode(SCSIErrorCode::NoCalibration, text));
}

tl::unexpected<Error> incompleteCalibration()
{
    return noCalibration(QObject::tr("The Clarivo calibration is incomplete"));
}

bool hasOnlyFiniteNumbers(const QVariant& value)
{
    return std::ranges::all_of(
        value.toList(), [](const QVariant& number) { return std::isfinite(number.toDouble()); });
}

bool writeJSON(const QString& path, const QVariant& content)
{
    return writeFileAtomically(path.toStdString(),
                               QJsonDocument::fromVariant(content).toJson().toStdString())
        .has_value();
}

Result<QJsonDocument> readJSON(const QString& path)
{
    return readFile(path.toStdString()).map([](const std::string& text) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(text));
    });
}

/// After a write-back that broke off, the file has the only copy of the cartridge's other blocks.
bool wouldLoseBlocks(const QString& path, const QVariantMap& record)
{
    const QVariantMap saved = readJSON(path).value_or(QJsonDocument()).toVariant().toMap();
    const QStringList dumps{kClarivoRawHexDump1, kClarivoRawHexDump2, kClarivoRawHexDump3,
                            kClarivoRawHexDump4};
    return std::ranges::any_of(dumps, [&](const QString& key) {
        return record.value(key).toString().isEmpty() && !saved.value(key).toString().isEmpty();
    });
}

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

SCSILibClarivoCalibration::SCSILibClarivoCalibration()
{
    // Without the folder, saving fails and says so.
    static_cast<void>(createDirectories(calibrationFolder()));
}

QString SCSILibClarivoCalibration::cartridgeID() const
{
    return m_cvData.allFields.value(kClarivoCartridgeID).toString();
}

void SCSILibClarivoCalibration::packUpPropertiesFromRawCData(const ClarivoBuffers& buffers)
{
    const auto text = [](const QByteArray& field) {
        return QString::fromLatin1(field.split('\0').first());
    };
    m_cvData.allFields = {
        {kClarivoCartridgeID, text(buffers.CVCartridgeID)},
        {kClarivoMediaMfgSN, text(buffers.CVMediaMfgSN)},
        {kClarivoCreationTime, text(buffers.CVCreationTime)},
        {kClarivoCartridgeType, text(buffers.CVCartridgeType)},
        {kClarivoDriveMfg, text(buffers.CVDriveMfg)},
        {kClarivoProductType, text(buffers.CVProductType)},
        {kClarivoMDS, text(buffers.CVMDS)},
        {kClarivoToken, text(buffers.CVToken)},
        {kClarivoFWriteFwdTime, packArrayWithFloats(buffers.CVFWriteFwdTime)},
        {kClarivoFWriteRevTime, packArrayWithFloats(buffers.CVFWriteRevTime)},
        {kClarivoWriteFwd, packArrayWithFloats(buffers.CVWriteFwd)},
        {kClarivoFWriteRevCal, packArrayWithFloats(buffers.CVFWriteRevCal)},
        {kClarivoReadRefFwd, packArrayWithFloats(buffers.CVReadRefFwd)},
        {kClarivoReadRefRev, packArrayWithFloats(buffers.CVReadRefRev)},
        {kClarivoReadFwdCal, packArrayWithFloats(buffers.CVReadFwdCal)},
        {kClarivoReadRevCal, packArrayWithFloats(buffers.CVReadRevCal)},
        {kClarivoWriteFwdCal, packArrayWithFloats(buffers.CVWriteFwdCal)},
        {kClarivoWriteRevCal, packArrayWithFloats(buffers.CVWriteRevCal)},
        {kClarivoReadRefFwdTime, packArrayWithFloats(buffers.CVReadRefFwdTime)},
        {kClarivoReadRefRevTime, packArrayWithFloats(buffers.CVReadRefRevTime)},
        {kClarivoRawHexDump1, text(buffers.hexDump[0])},
        {kClarivoRawHexDump2, text(buffers.hexDump[1])},
        {kClarivoRawHexDump3, text(buffers.hexDump[2])},
        {kClarivoRawHexDump4, text(buffers.hexDump[3])},
    };
}

QVariantList SCSILibClarivoCalibration::packArrayWithFloats(std::span<const float> values)
{
    QVariantList numbers;
    for (const double value : values)
        numbers << value;
    return numbers;
}

QString SCSILibClarivoCalibration::jsonCalibrationFilePathForFilename(const QString& name)
{
    const QString fileName =
        QString(name).replace('/', "%2F").replace(QChar::Null, "%00") + ".json";
    return QString::fromStdString(joinPath(calibrationFolder(), fileName.toStdString()));
}

void SCSILibClarivoCalibration::writeToJSONWithSerialNumber(const QString& serialNumber) const
{
    const QString path = jsonCalibrationFilePathForFilename(serialNumber);
    if (std::ranges::all_of(m_cvData.allFields, hasOnlyFiniteNumbers)
        && !wouldLoseBlocks(path, m_cvData.allFields) && writeJSON(path, m_cvData.allFields))
        sendLogMessage(QString("Clarivo Saved Calibration to %1.json").arg(serialNumber));
    else
        sendLogMessage("Error: could not save Clarivo Calibration to JSON at " + path);
}

Result<void> SCSILibClarivoCalibration::readFromJSONWithSerialNumber(const QString& serialNumber)
{
    sendLogMessage(QString("Clarivo Read Calibration from %1.json").arg(serialNumber));
    const QString path = jsonCalibrationFilePathForFilename(serialNumber);
    const auto document = readJSON(path);
    if (!document) {
        sendLogMessage(QString("Error: Clarivo Calibration Read from JSON JSON %1...").arg(path));
        return noCalibration(
            QObject::tr("There is no Clarivo calibration for %1").arg(serialNumber));
    }
    m_cvData.allFields = document->toVariant().toMap();
    return {};
}

Result<std::map<int, QByteArray>>
SCSILibClarivoCalibration::dictionaryByPackingCalibrationDataToBinaryBlocks() const
{
    std::map<int, QByteArray> blocks;
    int identifier = kClarivoFirstAttribute;
    for (const auto& block :
         {data1FromPackedCVCalibrationData(), data2FromPackedCVCalibrationData(),
          data3FromPackedCVCalibrationData(), data4FromPackedCVCalibrationData()}) {
        if (!block)
            return incompleteCalibration();
        blocks[identifier++] = *block;
    }
    return blocks;
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::data1FromPackedCVCalibrationData() const
{
    return packBlock({packText(kClarivoCartridgeID, 10), packText(kClarivoMediaMfgSN, 12),
                      packText(kClarivoCreationTime, 20), packText(kClarivoCartridgeType, 8),
                      packText(kClarivoDriveMfg, 8), packText(kClarivoProductType, 8),
                      packFloats(kClarivoFWriteFwdTime, 16), packFloats(kClarivoFWriteRevTime, 16),
                      packFloats(kClarivoWriteFwd, 12)});
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::data2FromPackedCVCalibrationData() const
{
    return packBlock({packFloats(kClarivoWriteFwd, 4, 12), packFloats(kClarivoFWriteRevCal, 16),
                      packFloats(kClarivoReadRefFwd, 16), packFloats(kClarivoReadRefRev, 16),
                      packFloats(kClarivoReadFwdCal, 8)});
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::data3FromPackedCVCalibrationData() const
{
    return packBlock({packFloats(kClarivoReadRevCal, 8), packFloats(kClarivoWriteFwdCal, 8),
                      packFloats(kClarivoWriteRevCal, 8), packFloats(kClarivoReadRefFwdTime, 4),
                      packFloats(kClarivoReadRefRevTime, 4), packText(kClarivoMDS, 32)});
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::data4FromPackedCVCalibrationData() const
{
    return packBlock({packText(kClarivoToken, 32)});
}

SCSILibClarivoCalibration::Bytes
SCSILibClarivoCalibration::packBlock(std::initializer_list<Bytes> fields)
{
    QByteArray block;
    for (const Bytes& field : fields) {
        if (!field)
            return std::nullopt;
        block += *field;
    }
    return block.leftJustified(kClarivoBlockSize, '\0');
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::packText(const QString& key,
                                                                     int length) const
{
    const QVariant text = m_cvData.allFields.value(key);
    if (text.typeId() != QMetaType::QString)
        return std::nullopt;
    return PackCVStringField(text.toString(), length);
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::packFloats(const QString& key,
                                                                       int count, int offset) const
{
    const QVariantList values = numbers(key);
    if (values.size() < offset + count)
        return std::nullopt;
    return PackFloatArrayForClarivoFromArrayWithOffset(values, count, offset);
}

/// Empty unless the field is an array of nothing but numbers.
QVariantList SCSILibClarivoCalibration::numbers(const QString& key) const
{
    const QVariantList values = m_cvData.allFields.value(key).toList();
    const bool areNumbers = std::ranges::all_of(values, [](const QVariant& value) {
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
    });
    return areNumbers ? values : QVariantList();
}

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

QVariantMap SCSILibClarivoCalibration::makeHistoryRecord() const
{
    return {{"date", QDateTime::currentDateTime().toString("yyyy-MM-dd HH.mm.ss")},
            {"type", m_transferType},
            {"bytesWritten", m_transferSizeInBytes},
            {"duration", static_cast<qint64>(m_transferDuration)},
            {"calibratedForwardWriteQuality",
             clampedTo<qint64>(m_qualities.calibratedForwardWriteQuality)},
            {"calibratedReverseWriteQuality",
             clampedTo<qint64>(m_qualities.calibratedReverseWriteQuality)},
            {"calibratedForwardReadQuality",
             clampedTo<qint64>(m_qualities.calibratedForwardReadQuality)},
            {"calibratedReverseReadQuality",
             clampedTo<qint64>(m_qualities.calibratedReverseReadQuality)}};
}

void SCSILibClarivoCalibration::appendToHistory()
{
    m_cvHistory << makeHistoryRecord();
    writeToJSONHistory("historyorwhat");
}

void SCSILibClarivoCalibration::readFromJSONHistory(const QString& name)
{
    const QString path = jsonCalibrationFilePathForFilename(name);
    const QJsonDocument document = readJSON(path).value_or(QJsonDocument());
    m_cvHistory = document.toVariant().toList();
    if (document.isArray())
        sendLogMessage(QString("Clarivo Read History from JSON %1...").arg(path));
    else
        sendLogMessage("Error: could not read Clarivo JSON history from " + path);
}

void SCSILibClarivoCalibration::writeToJSONHistory(const QString& name) const
{
    const QString path = jsonCalibrationFilePathForFilename(name);
    if (writeJSON(path, m_cvHistory))
        sendLogMessage(QString("Clarivo Saved History to JSON %1...").arg(path));
    else
        sendLogMessage("Error: could not save to JSON history at " + path);
}

} // namespace orvane
