#include "Core/Bytes.h"
#include "tapekit/scsi/AttributeDescriptions.h"
#include "tapekit/scsi/DeckAttributes.h"
#include "tapekit/scsi/LogPageTitles.h"
#include "tapekit/scsi/MAMAttributes.h"
#include "tapekit/scsi/PollReport.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILib.h"
#include "tapekit/scsi/SCSILibDeviceController.h"
#include "tapekit/scsi/SCSILibFetchDeviceInfoOperation.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tapekit/scsi/SCSILibWriteAttributeOperation.h"
#include "tapekit/scsi/SenseData.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

TEST(Descriptions, SenseDataOfEitherFormatAlwaysHasAText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"70 00 02 00000000 0a 00000000 3a00", "MEDIUM NOT PRESENT"},
        {"70 00 43 00000000 0a 00000000 1100", "UNRECOVERED READ ERROR"},
        {"72 02 0401", "LOGICAL UNIT IS IN PROCESS OF BECOMING READY"},
        {"73 04 4012", "DIAGNOSTIC FAILURE"},
        {"72 04 82f6", "Sense4NoMatch"},
        {"72 05 3b0d", "Medium destination element full"},
        {"72 07 0001", "Sense7NoMatch"},
        {"72 0b 4703", "ABORTED COMMAND (ASC 47, ASCQ 03)"},
        {"", "NO SENSE (ASC 00, ASCQ 00)"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(errorDescriptionFromSenseData(fixedFormatSense(QByteArray::fromHex(bytes))),
                  text);
}

TEST(Descriptions, DictionariesAreListedInTheOrderOfTheirNumbers)
{
    const QVariantMap page{{"128", QByteArray::fromHex("0100")}, {"64", "SN1"}, {"10", 7}};
    EXPECT_EQ(orderedDescription(page, 0x17), "LogSense Page 23\n\n"
                                              "10 (000ah): 7 (Undefined)\n"
                                              "64 (0040h): \"SN1\" (Volume serial number)\n"
                                              "128 (0080h): 256 (<0100>) (Write protect)\n\n");
    EXPECT_EQ(orderedDescription({}, 0), "\n");
    EXPECT_EQ(getLogSense_Title(0x2E, 1), "Bad Page");
    EXPECT_EQ(selectedAttributesDescription({{"2048", "Varne"}}).split('\n').first(2),
              (QStringList{"2048 (0800h) APPLICATION VENDOR: Varne",
                           "2049 (0801h) APPLICATION NAME: (null)"}));
}

TEST(Descriptions, TablesAndErrorsThatNoFlowShowKeepTheirTexts)
{
    LockedSCSILibState()->currentError = errorWithCode(0, "Executing Task");
    const SCSI_Drive robot{.deviceState = SCSI_Drive::State::Rewinding,
                           .cfProperties = {{kSCSIPropertyProtocolCharacteristics,
                                             QVariantMap{{kSCSIPropertyTargetIdentifier, 3}}}},
                           .deviceSerialNumber = "SN1"};
    const std::pair<QVariant, QVariant> cases[] = {
        {getLengthForAttribute(0x0806), 6},
        {getLengthForAttribute(0x0809), 240},
        {getLengthForAttribute(0x1601), 240},
        {getLengthForAttribute(0x0820), 36},
        {static_cast<int>(getTypeForAttribute(0x0805)), static_cast<int>(MAMFormat::Binary)},
        {static_cast<int>(getTypeForAttribute(0x0808)), static_cast<int>(MAMFormat::Text)},
        {static_cast<int>(getTypeForAttribute(0x0806)), static_cast<int>(MAMFormat::Ascii)},
        {static_cast<int>(getTypeForAttribute(0x1604)), static_cast<int>(MAMFormat::Ascii)},
        {getNameForAttribute(0x080C), "VOLUME COHERENCY INFORMATION"},
        {getNameForAttribute(0x0809), ""},
        {QString(sCSILibEncodingForTextLocalizationIdentifier(2)), "ISO-8859-2"},
        {QString(sCSILibEncodingForTextLocalizationIdentifier(0x80)), "UTF-16BE"},
        {QString(sCSILibEncodingForTextLocalizationIdentifier(0x81)), "UTF-8"},
        {QString(sCSILibEncodingForTextLocalizationIdentifier(0x11)), "US-ASCII"},
        {hexadecimalString(QByteArray::fromHex("00ab")), "00ab"},
        {getLogSense_Title(0x3C, 11), "WORN MEDIA Flag"},
        {getLogSense0D_Title(7), "Additional Component Temperatures"},
        {getLogSense17_Title(0x43), "Volume manufacturer "},
        {errorWithCode(0, "Executing Task").description, "Executing Task"},
        {errorWithCode(26, "Executing Task").description, "Executing Task 26 1a"},
        {errorWithName("QueryInterface", -536870212).description,
         "QueryInterface -536870212 (0xe00002bc)"},
        {SCSILib::errorFromLogSense().description, "SCSI Command Error"},
        {SCSILib::errorFromLogSense().reason, "Executing Task"},
        {SCSILibFetchDeviceInfoOperation::deckAttributeInfo().error().description,
         "Can't fetch deck attributes for non-LTO9 machines 6 6"},
        {StringForSCSITaskStatus(SCSITaskStatus(0x28)),
         "The task completed with a status of TASK_SET_FULL. The device server may need to "
         "complete a task before the initiator sends another."},
        {StringForSCSITaskStatus(SCSITaskStatus(7)), "The task completed with a status of GOOD."},
        {SCSIDeviceStringFromState(SCSIDeviceState::NotReady),
         "SCSI Device Stae Not Ready (Test Unit Ready Sense Error)"},
        {SCSIDeviceStringFromState(SCSIDeviceState(9)), "SCSI Device State No State"},
        {SCSILibDeviceController::stringForDeviceState(SCSIDeviceState::Rewinding), "Rewinding"},
        {SCSILibDeviceController::stringForDeviceState(SCSIDeviceState(-1)), "NoState"},
        {robot.getDeviceStateString(), "Rewinding"},
        {robot.getSCSITargetIdentifier(), 3},
        {SCSI_Drive().getSCSITargetIdentifier(), 0},
        {robot.description(), "SCSI_Drive: SN1"},
        {SCSILibWriteAttributeOperation::nameForMAMAttributeType(MAMAttributeType(7)),
         "MAM Tape Name (Medium Text Label)"},
        {SCSILibWriteAttributeOperation::opCodeForMAMAttributeType(MAMAttributeType(0)).value(),
         0x0803},
        {orderedASCIIDescription({{"2054", "SIM001"}, {"1024", QByteArray::fromHex("ffff")}}),
         "1024 (0400h): 65535 (<ffff>)\n2054 (0806h): \"SIM001\""},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    EXPECT_EQ(SCSILibraryElementTypeFromCode(4), SCSILibraryElementType::DataTransfer);
    EXPECT_EQ(SCSILibraryElementTypeFromCode(5), SCSILibraryElementType::Unknown);
    EXPECT_EQ(SCSILibraryElementTypeFromCode(-1), SCSILibraryElementType::Unknown);
}

TEST(Descriptions, DeckAttributesAreSigned)
{
    DeckAttributes record{};
    ExtractDeckAttributesFromLogSenseFields(
        {{"256", QByteArray::fromHex("00 21 22 fe 24 25 26 27")}}, record);
    const QVariantMap deck = dictionaryWithDeckAttributes(record);
    EXPECT_EQ(deck["relativeHumidity"], 0x21);
    EXPECT_EQ(deck["lifetimeMinHum"], -2);
    EXPECT_EQ(deck["minMountedHum"], 0x27);
    EXPECT_EQ(deck["humidityReports"].toList().first(2), (QVariantList{1, 0x21}));
    EXPECT_EQ(deck["temperature"], 0);
}

TEST(PollReport, StateFollowsFromWhatWasFetched)
{
    using enum SCSIDeviceState;
    using Attributes = std::map<int, AttributeValue>;
    const auto text = [](const char* value) { return AttributeValue(QString(value)); };
    const std::pair<DeviceReport, SCSIDeviceState> cases[] = {
        {{}, Unloaded},
        {{.senseError = "MEDIUM NOT PRESENT"}, NoTape},
        {{.tapeLoaded = false, .attributes = Attributes{{1025, text("SN1")}, {2048, text("IBM")}}},
         Unloaded},
        {{.attributes = Attributes{{1025, text("SN1")}}}, Unformatted},
        {{.tapeLoaded = true,
          .attributes = Attributes{{2048, text("")}, {2054, text("SIM001")}, {2056, text("Pool")}}},
         Unformatted},
        {{.tapeLoaded = true,
          .attributes = Attributes{{2049, text("   ")}, {2054, text("SIM001")}}},
         Loaded},
        {{.tapeLoaded = true, .senseError = "CANNOT READ MEDIUM, UNKNOWN FORMAT"}, Loaded},
        {{.tapeLoaded = true, .senseError = "AUXILIARY MEMORY READ ERROR"}, Loaded},
        {{.tapeLoaded = true,
          .testUnitReadySenseError = "CLEANING IN PROGRESS",
          .attributes = Attributes{{2048, text("IBM")}}},
         NotReady},
    };
    for (auto [fetched, state] : cases) {
        SCOPED_TRACE(fetched.describedEntries().keys().join(", ").toStdString());
        fetched.writeProtect = QByteArray("\1");
        const DeviceReport report = transformReceivedMAMInfo(fetched, 0);
        EXPECT_EQ(report.deviceState, state);
        const WriteProtectValue& protection = report.writeProtect.value();
        EXPECT_TRUE(state == Loaded ? std::holds_alternative<QByteArray>(protection)
                                    : std::holds_alternative<int>(protection));
    }

    const Error error = Error::posix(EIO);
    EXPECT_EQ(
        transformReceivedMAMInfo(
            {.tapeLoaded = true, .taskError = error, .attributes = {{2051, text("Name")}}}, 1),
        (DeviceReport{.lun = 1,
                      .deviceState = Unknown,
                      .deviceStateString = "Unknown",
                      .tapeLoaded = false,
                      .taskError = error}));
}

} // namespace
} // namespace orvane::test
