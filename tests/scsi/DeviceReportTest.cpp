#include "tapekit/scsi/DeviceReport.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

/// A report with every entry, each of another kind of value.
DeviceReport fullReport()
{
    return {.serialNumber = "DRV1",
            .handle = 7U,
            .lun = 0,
            .deviceState = SCSIDeviceState::Loaded,
            .deviceStateString = "Loaded",
            .tapeLoaded = true,
            .tapeSeated = true,
            .tapeThreaded = false,
            .tapePresent = true,
            .compressionEnabled = false,
            .senseError = "MEDIUM ERROR",
            .tapeName = "Day 1",
            .tapeBarcode = "SIM001",
            .writeProtect = QByteArray::fromHex("0001"),
            .volumeSerialNumber = "SN1",
            .volumeManufacturer = "Maker",
            .volumePersonality = "Ultrium-8",
            .testUnitReadyStatus = 2U,
            .testUnitReadySenseError = "CLEANING IN PROGRESS",
            .taskError = Error::posix(EIO),
            .attributes = {{0x1601, QByteArray::fromHex("ab00")}, {0x0800, QString("IBM")}},
            .driveUID = "DRIVE"};
}

TEST(DeviceReport, ShowsEachEntryUnderItsKeyInTheOrderOfTheKeys)
{
    const QMap<QString, QString> expected{
        {"2048", "IBM"},
        {"5633", "ab00"},
        {"Compression Enabled", "false"},
        {"Device State", "5"},
        {"Device State String", "Loaded"},
        {"Log Sense Error", "MEDIUM ERROR"},
        {"SCSI Device Handle", "7"},
        {"SCSI Device LUN", "0"},
        {"SCSI Device Serial Number", "DRV1"},
        {"SCSI Device Task Error", ""},
        {"Tape Barcode", "SIM001"},
        {"Tape Loaded", "true"},
        {"Tape Name", "Day 1"},
        {"Tape Present", "true"},
        {"Tape Seated", "true"},
        {"Tape Threaded", "false"},
        {"Test Unit Ready Sense Error", "CLEANING IN PROGRESS"},
        {"Test Unit Ready Status", "2"},
        {"Volume Manufacturer", "Maker"},
        {"Volume Personality", "Ultrium-8"},
        {"Volume Serial Number", "SN1"},
        {"Write Protect", "0001"},
    };
    EXPECT_EQ(fullReport().describedEntries(), expected);
    EXPECT_EQ(DeviceReport{.writeProtect = 0}.describedEntries(),
              (QMap<QString, QString>{{"Write Protect", "0"}}));
    EXPECT_EQ(DeviceReport{.writeProtect = QString("text")}.describedEntries(),
              (QMap<QString, QString>{{"Write Protect", "text"}}));
    EXPECT_TRUE(DeviceReport().describedEntries().isEmpty());
}

TEST(DeviceReport, TakesEveryEntryOfANewerOneAndKeepsTheRest)
{
    DeviceReport merged{.driveUID = "DRIVE"};
    merged.update(fullReport());
    EXPECT_EQ(merged, fullReport());

    merged.update({.tapeLoaded = false, .attributes = {{0x1601, QByteArray("new")}}});
    DeviceReport expected = fullReport();
    expected.tapeLoaded = false;
    expected.attributes[0x1601] = QByteArray("new");
    EXPECT_EQ(merged, expected);
}

} // namespace
} // namespace orvane::test
