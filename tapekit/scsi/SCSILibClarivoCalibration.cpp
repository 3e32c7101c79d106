// The calibration record and its files.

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

std::string calibrationFolder()
{
    return joinPath(qvi_applicationSupportDirectory().value_or(places::dataFolder()),
                    kQVIClarivoOutputDirectoryName.toStdString());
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
        return failure(
            errorWithCode(SCSIErrorCode::NoCalibration,
                          QObject::tr("There is no Clarivo calibration for %1").arg(serialNumber)));
    }
    m_cvData.allFields = document->toVariant().toMap();
    return {};
}

tl::unexpected<Error> SCSILibClarivoCalibration::incompleteCalibration()
{
    return failure(errorWithCode(SCSIErrorCode::NoCalibration,
                                 QObject::tr("The Clarivo calibration is incomplete")));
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
