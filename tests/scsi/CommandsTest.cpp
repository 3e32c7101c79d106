#include "platform/UserDefaults.h"
#include "tapekit/scsi/CDB.h"
#include "tapekit/scsi/ChangerCommands.h"
#include "tapekit/scsi/ClarivoBuffers.h"
#include "tapekit/scsi/DeckAttributes.h"
#include "tapekit/scsi/DiagnosticCommands.h"
#include "tapekit/scsi/DriveCommands.h"
#include "tapekit/scsi/LogSenseCommand.h"
#include "tapekit/scsi/ReadAttributeCommand.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILib.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tapekit/scsi/WriteAttributeCommands.h"
#include "tests/support/Testing.h"

#include <random>

namespace orvane::test {
namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

/// Gives one answer to everything, and keeps what it was asked.
struct ScriptedDevice : ScsiTransport {
    Result<ScsiTaskResult> execute(const ScsiTask& task) override
    {
        tasks.push_back(task);
        return answer;
    }

    ScriptedDevice& replying(const QByteArray& data)
    {
        answer = ScsiTaskResult{.data = data};
        return *this;
    }

    Result<ScsiTaskResult> answer;
    std::vector<ScsiTask> tasks;
};

template <typename T>
QString failureOf(const Result<T>& result)
{
    return result ? "(success)" : result.error().description;
}

const QByteArray kLogPage = hex("1700 000e 0040 00 04") + "AB  " + hex("0080 03 02 0001");
const QByteArray kAttributes = hex("00000021 0400 00 0002 beef 0806 01 000a") + "SIM001L8  "
                               + hex("0803 02 0006") + "Caf\xC3\xA9" + hex("00");
const QByteArray kElements = hex("0001 0003 00 000088"
                                 "02 80 0034 00 000068"
                                 "1000 09 00 0000 000000 81 0100")
                             + QByteArray("SIM001L8").leftJustified(32) + QByteArray(8, 0)
                             + hex("1001 0c 00 3b12 000000 00 0000") + QByteArray(40, ' ')
                             + hex("04 00 0000 00 000010"
                                   "0100 01 00 0000 000000 00 0000 00000000");

auto readElements(ScsiTransport& device)
{
    return SendReadElementStatusCommand(device, true, SCSILibraryElementType::Unknown);
}

TEST(Commands, AreExactOnTheWire)
{
    const struct {
        std::function<void(ScsiTransport&)> send; ///< Its answer is dropped: the wire is the test.
        const char* cdb;
        std::uint32_t dataIn;
        int milliseconds;
        QByteArray dataOut = {};
    } cases[] = {
        {SCSILibSendTestUnitReadyCommand, "000000000000", 0, 120000},
        {DetectRemovableMedia, "120000002400", 36, 120000},
        {[](auto& d) { return GetDeviceSense(d, true); }, "030000006000", 96, 1000},
        {[](auto& d) { return SCSILibSendLoadUnloadCommand(d, true); }, "1b0000000100", 0, 120000},
        {[](auto& d) { return SCSILibSendLoadUnloadCommand(d, false); }, "1b0000000000", 0, 120000},
        {[](auto& d) { return SCSILibSendReadLogSenseCommand(d, 0x17, 2, 1); },
         "4d005702000000ffff00", 65535, 1000},
        {[](auto& d) { return SCSILibSendReadAttributesCommand(d); },
         "8c000000000000000000000100000000", 65536, 1000},
        {[](auto& d) {
             return SCSILibSendReadAttributesCommand(d, MAMServiceAction::SupportedAttributes, 1,
                                                     true);
         },
         "8c050000000000010000000100000100", 65536, 1000},
        {[](auto& d) { return SendMoveMediumCommand(d, 0x1001, 0x0100); },
         "a50000001001010000000000", 0, 780000},
        {readElements, "b810000004000000ffff0000", 65535, 120000},
        {[](auto& d) {
             return SendReadElementStatusCommand(d, false, SCSILibraryElementType::Unknown, true);
         },
         "b800000004000100ffff0000", 65535, 120000},
        {[](auto& d) { return SCSILibSendWriteAttributeCommand(d, 0x0800, "twelve chars"); },
         "8d000000000000000000000000110000", 0, 120000, hex("00000011 0800 01 0008") + "twelve c"},
        {[](auto& d) {
             return SCSILibSendWriteAttributeCommand(d, 0x0803, QString(159, 'a') + "é");
         },
         "8d000000000000000000000000a90000", 0, 120000,
         hex("000000a9 0803 02 00a0") + QByteArray(159, 'a') + hex("00")},
        {[](auto& d) { return SCSILibSendWriteAttributeCommand(d, 0x080C, "binary"); },
         "8d000000000000000000000001080000", 0, 120000,
         hex("00000108 080c 00 00ff") + QByteArray(255, 0)},
        {[](auto& d) {
             return SCSILibSendWriteAttributeCommandClarivo(d, 0x1602, QByteArray(256, '\xEE'));
         },
         "8d000000000000000000000000f90000", 0, 5000,
         hex("000000f9 1602 01 00f0") + QByteArray(240, '\xEE')},
        {[](auto& d) {
             return WriteMAMAttributes(d, {{1, "é"}, {2, hex("ff")}, {3, 258}}, 1, true);
         },
         "8d0100000000000100000000001d0000", 0, 120000,
         hex("00000019 0001 01 0001 e9 0002 00 0001 ff 0003 00 0008 0000000000000102")},
    };
    SCSILib::initVarsAndProperties();
    SCSILib::setLastUsedEncoding("ISO-8859-1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cdb);
        ScriptedDevice device;
        c.send(device);
        ASSERT_EQ(device.tasks.size(), 1U);
        EXPECT_EQ(QString(device.tasks[0].cdb.toHex()), c.cdb);
        EXPECT_EQ(QString(device.tasks[0].dataOut.toHex()), QString(c.dataOut.toHex()));
        EXPECT_EQ(device.tasks[0].dataInLength, c.dataIn);
        EXPECT_EQ(device.tasks[0].timeout.count(), c.milliseconds);
    }
}

TEST(Commands, TakeTheSettingsTimeOutUnlessTheyHaveTheirOwn)
{
    ScriptedDevice device;
    const auto sendAll = [&] {
        SCSILib::initVarsAndProperties();
        // Only the time-outs they are sent with count, not the answers.
        std::ignore = SCSILibSendTestUnitReadyCommand(device);
        std::ignore = SCSILibSendLoadUnloadCommand(device, true);
        std::ignore = SCSILibSendReadLogSenseCommand(device, 0x17);
        std::ignore = readElements(device);
    };
    UserDefaults::standard().setValue(kSCSIDefaultsTimeout, 30000);
    sendAll();
    UserDefaults::standard().remove(kSCSIDefaultsTimeout);
    sendAll();

    QList<qint64> timeouts;
    for (const ScsiTask& task : device.tasks)
        timeouts << task.timeout.count();
    EXPECT_EQ(timeouts, (QList<qint64>{30000, 30000, 1000, 120000, 120000, 120000, 1000, 120000}));
}

TEST(Commands, BadArgumentsSendNothing)
{
    ScriptedDevice device;
    EXPECT_EQ(failureOf(SCSILibSendReadLogSenseCommand(device, 0x17, 0, 4)),
              "SCSILibSendReadLogSenseCommand: pageControl too large");
    EXPECT_EQ(failureOf(SCSILibSendReadLogSenseCommand(device, 0x40)),
              "cdbSetValueAtByteAndBits: mask too large 11 b");
    EXPECT_EQ(failureOf(SCSILibSendReadAttributesCommand(device, MAMServiceAction(4))),
              "SCSILib ReadAttributes: bad serviceAction");
    EXPECT_EQ(failureOf(SendMoveMediumCommand(device, 0x10000, 1)),
              "cdbSetValueAtByte: bad value 11 b");
    EXPECT_EQ(failureOf(SendMoveMediumCommand(device, 1, -1)), "cdbSetValueAtByte: bad value 11 b");
    EXPECT_EQ(failureOf(WriteMAMAttributes(device, {{1, QVariantMap()}}, 0, false)),
              "SCSILib WriteAttributes: bad value ");
    EXPECT_TRUE(device.tasks.empty());

    EXPECT_FALSE(CDBBuilder(SCSIOpCode(0xC0)).build());
    EXPECT_FALSE(CDBBuilder(SCSIOpCode::Inquiry).byte(6, 0).byte(1, 0).build());
    EXPECT_FALSE(CDBBuilder(SCSIOpCode::ReadAttribute).bytes(1, 9, 0).build());
}

TEST(Commands, NoFailureReadsAsSuccess)
{
    const struct {
        Result<ScsiTaskResult> answer;
        bool isTaskError;
        const char* writeError;
    } cases[] = {
        {posixFailure(EIO), true, "Executing Task: Input/output error -5 (0xfffffffb)"},
        {ScsiTaskResult{.status = 2, .sense = fixedFormatSense(hex("72072700"))}, false,
         "WRITE PROTECTED 7 7"},
        {ScsiTaskResult{.status = 8}, false,
         "Couldn't write MAM Attribute: Couldn't execute SCSI Task"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writeError);
        ScriptedDevice device;
        device.answer = c.answer;
        EXPECT_EQ(failureOf(SCSILibSendWriteAttributeCommand(device, 0x0803, "x")), c.writeError);
        EXPECT_FALSE(SCSILibSendLoadUnloadCommand(device, true));
        EXPECT_FALSE(SendMoveMediumCommand(device, 1, 2));
        EXPECT_FALSE(readElements(device));
        EXPECT_FALSE(DetectRemovableMedia(device));
        EXPECT_EQ(SCSILibSendReadLogSenseCommand(device, 0x17)->keys(),
                  QStringList{"Log Sense Error"});
        EXPECT_EQ(SCSILibSendReadAttributesCommand(device)->keys(), QStringList{"Log Sense Error"});
        EXPECT_EQ(static_cast<int>(sCSILibLastTaskStatus()), c.answer ? c.answer->status : 255);

        const auto ready = SCSILibSendTestUnitReadyCommand(device);
        EXPECT_EQ(ready.taskError.has_value(), c.isTaskError);
        EXPECT_EQ(ready.testUnitReadySenseError.value_or(QString()).isEmpty(), c.isTaskError);
    }
}

TEST(Commands, LogParametersHaveTheirKindOfValue)
{
    ScriptedDevice device;
    const auto page = SCSILibSendReadLogSenseCommand(device.replying(kLogPage), 0x17);
    EXPECT_EQ(page, (QVariantMap{{"64", "AB  "}, {"128", hex("0001")}}));
    EXPECT_EQ(page->value("128").typeId(), QMetaType::QByteArray);
    EXPECT_EQ(failureOf(SCSILibSendReadLogSenseCommand(device, 0x14)),
              "SCSILibSendReadLogSenseCommand: transferCount too small");

    device.replying(
        hex("3e00 001a 0001 00 04 fffffffe 0002 00 08 8000000000000001 0003 00 02 0001"));
    EXPECT_EQ(SCSILibSendReadLogSenseCommand(device, 0x3E),
              (QVariantMap{{"1", 0xFFFFFFFEULL}, {"2", 0x8000000000000001ULL}}));
}

TEST(Commands, AttributesHaveTheirKindOfValue)
{
    ScriptedDevice device;
    const auto read = [&](const QByteArray& data, int action = 0) {
        return SCSILibSendReadAttributesCommand(device.replying(data), MAMServiceAction(action));
    };
    EXPECT_EQ(read(kAttributes),
              (QVariantMap{{"1024", hex("beef")}, {"2054", "SIM001"}, {"2051", "Café"}}));
    EXPECT_EQ(read(hex("0000000c 0803 02 0007 61 09 7f ff c285 62")),
              (QVariantMap{{"2051", "ab"}}));
    EXPECT_EQ(read(hex("00000007 1601 01 0002 ff00")),
              (QVariantMap{{"5633", hex("ff") + QByteArray(255, 0)}}));
    EXPECT_EQ(read(hex("00000004 0400 0803"), 5), (QVariantMap{{"1024", true}, {"2051", true}}));
    EXPECT_EQ(read(hex("0002 00 02"), 3), (QVariantMap{{"first", 0}, {"count", 2}}));
    EXPECT_EQ(failureOf(read(hex("00000005 0400 03 0000"))), "SCSILib ReadAttributes: bad format");
    EXPECT_EQ(failureOf(read(hex("00000006 0400 00 ffff 00"))), "SCSILib ReadAttributes: bad dlen");

    ASSERT_TRUE(read(hex("00000006 0805 00 0001 02")));
    ASSERT_TRUE(succeeded(WriteMAMAttributes(device, {{1, "ł"}}, 0, false)));
    EXPECT_EQ(device.tasks.back().dataOut.right(3), hex("0001 b3")); // ISO 8859-2
}

TEST(Commands, ElementsAreReadFromEveryPage)
{
    ScriptedDevice device;
    const auto elements = readElements(device.replying(kElements));
    ASSERT_TRUE(succeeded(elements));
    ASSERT_EQ(elements->size(), 3);
    const auto &full = elements->at(0), &empty = elements->at(1), &drive = elements->at(2);
    EXPECT_EQ(full[kSCSILibraryElementVolumeTag], QString("SIM001L8").leftJustified(32));
    EXPECT_EQ(full[kSCSILibraryElementSValid], true);
    EXPECT_EQ(full[kSCSILibraryElementSourceStorageElementAddress], 0x100);
    EXPECT_EQ(empty[kSCSILibraryElementAddress], 0x1001);
    EXPECT_EQ(empty[kSCSILibraryElementExcept], true);
    EXPECT_EQ(empty[kSCSILibraryElementAdditionalSenseCodeQualifier], 0x12);
    EXPECT_FALSE(empty.contains(kSCSILibraryElementVolumeTag));
    EXPECT_EQ(SCSILibraryElementTypeFromCode(drive[kSCSILibraryElementTypeCode]),
              SCSILibraryElementType::DataTransfer);
    EXPECT_EQ(drive[kSCSILibraryElementFull], true);

    const auto untagged = readElements(device.replying(
        hex("0005 0001 00 00003c 02 80 0034 00 000034 0005 01 00 0000 000000 00 0000")
        + QByteArray(40, 0)));
    ASSERT_TRUE(succeeded(untagged));
    EXPECT_EQ(untagged->at(0)[kSCSILibraryElementVolumeTag], "empty");

    for (const auto& [data, problem] :
         {std::pair("0000000000 010000", "possible data overflow"),
          std::pair("0000000000 000008 0200001000 000010 00000000000000000000000000000000",
                    "ran out of descriptor data"),
          std::pair("0000000000 00000c 0200000400 000004 002a0000",
                    "ran too far on page for element 42")})
        EXPECT_EQ(failureOf(readElements(device.replying(hex(data)))),
                  QString("Couldn't Read Element: Can't Extract Element (%1)").arg(problem));
}

TEST(Commands, ADriveElementHasItsIdentifierAfterBothVolumeTags)
{
    // Two drives, with primary and alternate volume tags; the second's identifier would run past
    // its descriptor.
    const QByteArray bothTags = QByteArray("SIM001L8").leftJustified(32) + QByteArray(40, 0);
    const QByteArray noTags(72, 0);
    ScriptedDevice device;
    const auto elements = readElements(device.replying(
        hex("0100 0002 00 0000d4  04 c0 0066 00 0000cc"
            "0100 09 00 0000 000000 00 0000")
        + bothTags + hex("0201 00 0e") + "IBM     A12345" + hex("0101 08 00 0000 000000 00 0000")
        + noTags + hex("0201 00 20") + "IBM     B12345"));
    ASSERT_TRUE(succeeded(elements));
    ASSERT_EQ(elements->size(), 2);
    EXPECT_EQ(elements->at(0)[kSCSILibraryElementVolumeTag], QString("SIM001L8").leftJustified(32));
    EXPECT_EQ(elements->at(0)[kSCSILibraryElementDeviceIdentifier].toByteArray(), "IBM     A12345");
    EXPECT_EQ(elements->at(0)[kSCSILibraryElementDeviceIdentifierCodeSet], 2);
    EXPECT_EQ(elements->at(0)[kSCSILibraryElementDeviceIdentifierType], 1);
    EXPECT_FALSE(elements->at(1).contains(kSCSILibraryElementDeviceIdentifier));
}

TEST(Commands, DamagedRepliesAreNeverReadPastTheirEnd)
{
    const std::pair<QByteArray, std::function<bool(ScsiTransport&)>> parsers[] = {
        {kLogPage, [](auto& d) { return SCSILibSendReadLogSenseCommand(d, 0x17).has_value(); }},
        {kAttributes, [](auto& d) { return SCSILibSendReadAttributesCommand(d).has_value(); }},
        {kElements, [](auto& d) { return readElements(d).has_value(); }},
        {hex("00000004 0400 0803"),
         [](auto& d) {
             return SCSILibSendReadAttributesCommand(d, MAMServiceAction::SupportedAttributes)
                 .has_value();
         }},
    };
    std::mt19937 random(1);
    for (const auto& [reply, accepts] : parsers) {
        ScriptedDevice device;
        for (qsizetype length = 0; length < reply.size(); ++length)
            EXPECT_FALSE(accepts(device.replying(reply.left(length)))) << "cut to " << length;

        int refused = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray damaged = reply;
            for (int i = 0; i <= round % 3; ++i)
                damaged[random() % damaged.size()] = static_cast<char>(random());
            refused += !accepts(device.replying(damaged));
        }
        EXPECT_GT(refused, 100);
    }

    // These take any reply, but must not read past it either.
    for (int round = 0; round < 1000; ++round) {
        QByteArray reply(static_cast<qsizetype>(random() % 300), '\0');
        for (char& byte : reply)
            byte = static_cast<char>(random());
        ScriptedDevice device;
        device.replying(reply);
        static_cast<void>(GetDeviceSense(device, round % 2 == 0));
        EXPECT_FALSE(errorDescriptionFromSenseData(fixedFormatSense(reply)).isEmpty());
        static_cast<void>(unpackClarivoBlocks({.attributes = {{0x1601 + round % 4, reply}}}));
        DeckAttributes record{};
        ExtractDeckAttributesFromLogSenseFields({{numberKey(round % 2 * 0x100), reply}}, record);
    }
}

TEST(Commands, RequestSenseIsParsedOrDumped)
{
    ScriptedDevice device;
    device.replying(hex("f0 00 42 00000000 58 00000000 3a 01 00 80 0102 00000000") + "VOL001");
    const QVariantMap fields = GetDeviceSense(device, true).value();
    EXPECT_EQ(fields["ResponseCode"], "70");
    EXPECT_EQ(fields["AdditionalSenseCode"], "3a");
    EXPECT_EQ(fields["VolumeLabel"], "VOL001");
    EXPECT_EQ(fields[kSCSIDeviceInfoKeySerialNumber], ""); // not received
    EXPECT_EQ(GetDeviceSense(device, false)->value("row 01"),
              "[0008 - 000f]00, 00, 00, 00, 3a, 01, 00, 80, ");
}

} // namespace
} // namespace orvane::test
