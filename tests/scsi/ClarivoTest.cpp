#include "platform/Files.h"
#include "tapekit/scsi/DeviceReport.h"
#include "tapekit/scsi/SCSILibClarivoCalibration.h"
#include "tests/support/Testing.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace orvane::test {
namespace {

QByteArray floats(int first, int count)
{
    QVariantList numbers;
    for (int i = first; i < first + count; ++i)
        numbers << i / 7.0;
    return PackFloatArrayForClarivoFromArray(numbers, count);
}

QByteArray block(const QByteArray& content)
{
    return content.leftJustified(256, '\0');
}

std::string fileOf(const QString& serial)
{
    return SCSILibClarivoCalibration::jsonCalibrationFilePathForFilename(serial).toStdString();
}

SCSILibClarivoCalibration calibrationOf(const ClarivoBuffers& buffers)
{
    SCSILibClarivoCalibration calibration;
    calibration.packUpPropertiesFromRawCData(buffers);
    return calibration;
}

TEST(Clarivo, BlocksSurviveTheFileExceptForUsageAndTheTokensTail)
{
    const QByteArray first = "CARTRIDGE1"
                             "MFGSERIAL012"
                             "2024-01-02T03:04:05Z"
                             "LTO8TYPE"
                             + QByteArray("IB\xE9\0\0\0\0\0", 8) + "PRODUCT8" + floats(1, 44);
    const QByteArray second = floats(45, 60);
    const QByteArray third = floats(105, 32) + QByteArray(32, 'M');
    const auto detected = calibrationOf(
        unpackClarivoBlocks({.attributes = {{0x1601, block(first)},
                                            {0x1602, block(second)},
                                            {0x1603, block(third + QByteArray(76, 'U'))},
                                            {0x1604, block(QByteArray(40, 'T'))}}}));
    const QVariantMap& fields = detected.cvData().allFields;
    EXPECT_EQ(detected.cartridgeID(), "CARTRIDGE1");
    EXPECT_EQ(fields[kClarivoCartridgeType], "LTO8TYPE");
    EXPECT_EQ(fields[kClarivoWriteFwd].toList()[12].toFloat(), static_cast<float>(45 / 7.0));
    EXPECT_EQ(fields[kClarivoWriteFwdCal].toList()[0].toFloat(), static_cast<float>(113 / 7.0));
    EXPECT_EQ(fields[kClarivoRawHexDump2], QString(block(second).toHex().toUpper()));
    detected.writeToJSONWithSerialNumber("SN1");

    SCSILibClarivoCalibration restored;
    ASSERT_TRUE(succeeded(restored.readFromJSONWithSerialNumber("SN1")));
    EXPECT_EQ(restored.dictionaryByPackingCalibrationDataToBinaryBlocks(),
              (std::map<int, QByteArray>{{0x1601, block(first)},
                                         {0x1602, block(second)},
                                         {0x1603, block(third)},
                                         {0x1604, block(QByteArray(32, 'T'))}}));

    const auto next =
        calibrationOf(unpackClarivoBlocks({.attributes = {{0x1601, block("OTHER")}}}));
    EXPECT_EQ(next.data3FromPackedCVCalibrationData(), block({}));
}

TEST(Clarivo, ASerialNumberCannotLeaveTheFolder)
{
    calibrationOf({}).writeToJSONWithSerialNumber("../../x");
    const QFileInfo file(QString::fromStdString(fileOf("../../x")));
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(file.canonicalPath().endsWith("/Orvane/.Clarivo"));
}

TEST(Clarivo, ARecordThatJSONCannotHoldLeavesTheFileAlone)
{
    calibrationOf({}).writeToJSONWithSerialNumber("SN1");
    const auto before = readFile(fileOf("SN1"));
    const LogSpy log;
    calibrationOf({.CVReadRefRev = {NAN}}).writeToJSONWithSerialNumber("SN1");
    EXPECT_EQ(readFile(fileOf("SN1")), before);
    EXPECT_TRUE(log.contains("Error: could not save Clarivo Calibration"));
}

TEST(Clarivo, ACartridgeThatLostBlocksDoesNotReplaceTheirOnlyCopy)
{
    const std::pair<const int, AttributeValue> first{0x1601, block("ID")};
    calibrationOf(unpackClarivoBlocks({.attributes = {first, {0x1602, block(floats(1, 60))}}}))
        .writeToJSONWithSerialNumber("SN1");
    const auto before = readFile(fileOf("SN1"));
    ASSERT_TRUE(succeeded(before));
    calibrationOf(unpackClarivoBlocks({.attributes = {first}})).writeToJSONWithSerialNumber("SN1");
    EXPECT_EQ(readFile(fileOf("SN1")), before);
}

TEST(Clarivo, AnIncompleteFileIsNeitherPackedNorScored)
{
    const QVariantList eightTexts(8, QVariant("1"));
    for (const QVariant& damage :
         {QVariant(), QVariant(QVariantList{1, 2}), QVariant(eightTexts)}) {
        QVariantMap fields = calibrationOf({}).cvData().allFields;
        fields[kClarivoReadRevCal] = damage;
        writeFile(fileOf("SN1"), QJsonDocument::fromVariant(fields).toJson().toStdString());

        SCSILibClarivoCalibration calibration;
        ASSERT_TRUE(succeeded(calibration.readFromJSONWithSerialNumber("SN1")));
        EXPECT_FALSE(calibration.dictionaryByPackingCalibrationDataToBinaryBlocks());
        EXPECT_FALSE(calibration.performCalibrationMath({}));
    }
}

TEST(Clarivo, TheScoreIsTheMeanOfTheQualitiesThatWereMeasured)
{
    ClarivoBuffers buffers;
    buffers.CVWriteFwdCal.fill(3);
    buffers.CVWriteRevCal.fill(6);
    buffers.CVReadFwdCal.fill(1.5);
    buffers.CVReadRevCal.fill(0.75);
    const struct {
        ClarivoCounters counters;
        double rawScore;
        const char* score;
    } cases[] = {
        {{}, 0, "Good"},
        {{.inboundWriteSkips10F = 20, .inboundDataSets161 = 4}, 2.5, "Good"},
        {{.outboundWriteSkips10E = 4,
          .outboundReadSkips134 = 16,
          .outboundDataSets150 = 8,
          .outboundDataSets160 = 2},
         3,
         "Marginal"},
        {{.inboundReadSkips135 = 5, .inboundDataSets151 = 4}, 5, "Bad"},
        {{.outboundWriteSkips10E = 1}, 100000, "Bad"},
    };
    for (const auto& c : cases) {
        auto calibration = calibrationOf(buffers);
        ASSERT_TRUE(succeeded(calibration.performCalibrationMath(c.counters)));
        EXPECT_DOUBLE_EQ(calibration.rawScore(), c.rawScore);
        EXPECT_EQ(calibration.score(), c.score);
    }
}

TEST(Clarivo, HistoryGrowsAcrossObjects)
{
    SCSILibClarivoCalibration().appendToHistory();
    SCSILibClarivoCalibration later;
    later.readFromJSONHistory("historyorwhat");
    later.appendToHistory();
    later.readFromJSONHistory("historyorwhat");
    ASSERT_EQ(later.cvHistory().size(), 2);
    EXPECT_EQ(later.cvHistory()[0].toMap()["duration"], 123);
}

} // namespace
} // namespace orvane::test
