#include "tapekit/scsi/AttributeDescriptions.h"
#include "tapekit/scsi/DeckAttributes.h"
#include "tapekit/scsi/LogPageTitles.h"
#include "tapekit/scsi/PollReport.h"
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
    const std::pair<QString, QVariant> loaded{"Tape Loaded", true};
    const std::pair<SCSIDeviceInfo, SCSIDeviceState> cases[] = {
        {{}, Unloaded},
        {{{"Log Sense Error", "MEDIUM NOT PRESENT"}}, NoTape},
        {{{"Tape Loaded", false}, {"1025", "SN1"}, {"2048", "IBM"}}, Unloaded},
        {{{"1025", "SN1"}}, Unformatted},
        {{loaded, {"2048", ""}, {"2054", "SIM001"}, {"2056", "Pool"}}, Unformatted},
        {{loaded, {"2049", "   "}, {"2054", "SIM001"}}, Loaded},
        {{loaded, {"Log Sense Error", "CANNOT READ MEDIUM, UNKNOWN FORMAT"}}, Loaded},
        {{loaded, {"Log Sense Error", "AUXILIARY MEMORY READ ERROR"}}, Loaded},
        {{loaded, {"2048", "IBM"}, {"Test Unit Ready Sense Error", "CLEANING IN PROGRESS"}},
         NotReady},
    };
    for (auto [fetched, state] : cases) {
        SCOPED_TRACE(fetched.keys().join(", ").toStdString());
        fetched["Write Protect"] = QByteArray("\1");
        const SCSIDeviceInfo report = transformReceivedMAMInfo(fetched, 0);
        EXPECT_EQ(report["Device State"], static_cast<int>(state));
        EXPECT_EQ(report["Write Protect"].typeId(),
                  state == Loaded ? QMetaType::QByteArray : QMetaType::Int);
    }

    const QVariant error = QVariant::fromValue(Error::posix(EIO));
    EXPECT_EQ(
        transformReceivedMAMInfo({loaded, {"2051", "Name"}, {"SCSI Device Task Error", error}}, 1),
        (SCSIDeviceInfo{{"Tape Loaded", false},
                        {"Device State", 1},
                        {"Device State String", "Unknown"},
                        {"SCSI Device Task Error", error},
                        {"SCSI Device LUN", 1}}));
}

} // namespace
} // namespace orvane::test
