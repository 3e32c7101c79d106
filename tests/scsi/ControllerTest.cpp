#include "platform/Devices.h"
#include "platform/UserDefaults.h"
#include "tapekit/scsi/DiagnosticCommands.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILib.h"
#include "tapekit/scsi/SCSILibClarivoCalibration.h"
#include "tapekit/scsi/SCSILibMoveLibraryElementOperation.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tests/scsi/Reports.h"
#include "tests/support/SimulatedLibrary.h"

namespace orvane::test {
namespace {

using enum SCSIDeviceState;
using sim::Opcode;

const QString kFormatted = "SIM001L8";
const QString kClarivo = "SIM002L8";
const sim::DriveDescription kLibraryDrive{.changer = sim::ChangerDescription{}};

testing::AssertionResult hasCode(const Error& error, SCSIErrorCode code)
{
    return testing::AssertionResult(error.is(kSCSILibErrorDomainName, static_cast<int>(code)))
           << error.toString().toStdString();
}

class Controller : public testing::Test {
protected:
    /// By default one library, with a formatted cartridge in its drive and a Clarivo one in a slot.
    void build(std::vector<sim::DriveDescription> drives = {kLibraryDrive})
    {
        Clock::setRate(40);
        library.emplace(sim::LibraryDescription{
            .drives = std::move(drives),
            .cartridges = {{.barcode = kFormatted, .place = sim::inDrive(), .volumeName = "Day 1"},
                           {.barcode = kClarivo, .place = sim::inSlot(0), .clarivo = true}}});
        drive = uidOf(0);
        robot = drive + "_LUN1";
    }

    void start()
    {
        if (!library)
            build();
        controller.emplace(reports.receiver());
        reports.next(drive, Loaded);
        ASSERT_TRUE(waitUntil([&] { return isRegistered(robot); }));
    }

    QString uidOf(int number) const
    {
        const auto devices = scsiDevices();
        return std::ranges::find(devices, library->drive(number).node, &ScsiDevice::node)
            ->identifier;
    }

    bool isRegistered(const QString& scsiUID) const
    {
        return controller->deviceWithSCSIUID(scsiUID).has_value();
    }

    /// Lets a few polling passes go by, counted in the robot's reports.
    void awaitPasses()
    {
        for (int i = 0; i < 3; ++i)
            reports.next(robot, Unloaded);
    }

    /// Makes the next such command hang in the device, and returns when it has arrived there.
    void stall(sim::Device device, Opcode opcode, const Work& send)
    {
        library->inject(
            sim::CommandFault{.device = device, .opcode = opcode, .delay = sim::untilCleared});
        const auto arrived = [&] {
            return std::ranges::count(library->commands(opcode), std::optional(device),
                                      &sim::TraceEntry::device);
        };
        const auto before = arrived();
        send();
        ASSERT_TRUE(waitUntil([&] { return arrived() > before; }));
    }

    Error write(MAMAttributeType type, const QString& value)
    {
        const Answer written;
        controller->updateDeviceWithID(drive, type, value, written);
        return written.error();
    }

    Answer<> move(sim::Place from, sim::Place to)
    {
        const Answer moved;
        controller->moveLibraryElement(robot, library->elementAddress(from),
                                       library->elementAddress(to), moved);
        return moved;
    }

    Result<QVariantMap> analyse(const QString& serial)
    {
        const Answer<QVariantMap> result;
        controller->performClarivoAnalysisOnDeviceWithID(drive, serial, result);
        return result.get();
    }

    /// Swaps the Clarivo cartridge in, saves its calibration and returns its serial number.
    QString detectClarivo()
    {
        library->remove(kFormatted);
        library->insert(kClarivo);
        const DeviceReport report = reports.next(drive, Unformatted);
        SCSILibClarivoCalibration calibration;
        calibration.packUpPropertiesFromRawCData(unpackClarivoBlocks(report));
        const QString serial = report.volumeSerialNumber.value_or(QString());
        calibration.writeToJSONWithSerialNumber(serial);
        return serial;
    }

    std::optional<SimulatedLibrary> library;
    Reports reports;
    std::optional<SCSILibDeviceController> controller;
    QString drive;
    QString robot;
};

TEST_F(Controller, ReportsFollowTheCartridge)
{
    start();
    library->setWriteProtected(kFormatted, true);
    awaitPasses();
    const DeviceReport report = reports.next(drive, Loaded);
    EXPECT_EQ(report.tapeName, "Day 1");
    EXPECT_EQ(report.tapeBarcode, "SIM001");
    EXPECT_EQ(report.volumeSerialNumber, library->cartridge(kFormatted).serial);
    EXPECT_TRUE(report.volumePersonality.value_or(QString()).endsWith('8'));
    EXPECT_TRUE(std::get<QByteArray>(report.writeProtect.value()).contains('\1'));
    EXPECT_EQ(report.compressionEnabled, true);
    EXPECT_EQ(report.lun, 0);
    EXPECT_EQ(reports.next(robot, Unloaded).lun, 1);

    const Answer unloaded, loaded;
    controller->unloadDeviceWithID(drive, unloaded);
    ASSERT_TRUE(succeeded(unloaded.get()));
    reports.next(drive, Unloaded);
    controller->loadDeviceWithID(drive, loaded);
    ASSERT_TRUE(succeeded(loaded.get()));
    reports.next(drive, Loaded);
    library->remove(kFormatted);
    EXPECT_FALSE(reports.next(drive, NoTape).tapeName.has_value());

    library->inject(
        sim::CommandFault{.opcode = Opcode::TestUnitReady, .count = sim::always, .hostStatus = 1});
    EXPECT_TRUE(reports.next(drive, Unknown).taskError.has_value());
}

TEST_F(Controller, DevicesLeaveAndReturnUnderTheSameIdentifier)
{
    start();
    library->unplugDrive();
    ASSERT_TRUE(waitUntil([&] { return !controller->containsDevices(); }));
    library->plugDrive(0, 17);
    reports.next(drive, Loaded);
    reports.next(robot, Unloaded);

    const SCSILibDevice record = *controller->deviceWithSCSIUID(drive);
    NotificationCenter::defaultCenter().post(kQVTLTONotificationSCSIDeviceAppeared,
                                             {.handle = record.handle(),
                                              .uid = drive,
                                              .driveUID = drive,
                                              .mamAttributes = record.attributes()});
    library->unplugDrive();
    EXPECT_TRUE(waitUntil([&] { return !controller->containsDevices(); }))
        << "a second record stayed";
}

TEST_F(Controller, ADriveThatIsNotReadyOnArrivalIsReportedOnceAndPickedUpLater)
{
    build();
    library->setAccessDenied(0, true);
    library->failNextCommand(sim::drive(), Opcode::LogSense, {6, 0x2900});
    const LogSpy log;
    controller.emplace(reports.receiver());
    const auto until = Clock::now() + 5s;
    ASSERT_TRUE(waitUntil([&] { return log.count() >= 2 && Clock::now() > until; }));
    EXPECT_FALSE(controller->containsDevices());

    library->setAccessDenied(0, false);
    const QString serial = library->drive().serial;
    ASSERT_TRUE(waitUntil([&] { return controller->containsDriveWithSerial(serial); }));
    EXPECT_EQ(log.lines().filter(library->drive().node).filter("\"tape\"").size(), 1);

    const QVariantMap entry{{"Device Name", "/dev/sg9"}, {"Serial Number", serial}};
    const auto matched = controller->matchedSCSIDeviceListForDeviceListInfos(
        {{{"Serial Number", serial}}, {{"Device Name", "/dev/sg8"}}, entry});
    ASSERT_EQ(matched.size(), 1);
    EXPECT_EQ(matched[0]["Device Name"], "/dev/sg9");
    EXPECT_EQ(matched[0][kSCSIDeviceInfoKeyUID], drive);
}

TEST_F(Controller, ChangersAreLeftOutWhenUnpairedOrUnwanted)
{
    build({kLibraryDrive, {.changer = sim::ChangerDescription{.ownTarget = true}}});
    const LogSpy log;
    for (const bool ignoreLibraries : {false, true}) {
        UserDefaults::standard().setValue(kQVIDefaultsIgnoreTapeLibrary, ignoreLibraries);
        const NotificationSpy appeared(kQVTLTONotificationSCSIDeviceAppeared);
        controller.emplace(reports.receiver());
        reports.next(uidOf(1), NoTape);
        EXPECT_EQ(appeared.count(), ignoreLibraries ? 2U : 3U);
        controller.reset();
    }
    EXPECT_TRUE(log.contains("Ignoring the changer " + library->drive(1).changerNode));
}

TEST_F(Controller, AHoldWaitsForThePollInFlightAndKeepsFurtherPollsAway)
{
    start();
    controller->stopPollingDeviceWithSCSIUID(drive);
    awaitPasses();
    stall(sim::drive(), Opcode::ReadAttribute,
          [&] { controller->startPollingDeviceWithSCSIUID(drive); });

    SCSIDeviceHold hold;
    std::atomic<bool> isFree = false;
    std::atomic<bool> areAllFree = false;
    controller->holdAllDevices([&](const SCSIDeviceHold&) { areAllFree = true; });
    controller->holdDevice(drive, [&](SCSIDeviceHold given) {
        EXPECT_TRUE(succeeded(ScsiTransport::open(library->drive().node)));
        hold = std::move(given);
        isFree = true;
    });
    EXPECT_FALSE(isFree || areAllFree);
    library->clearFaults();
    ASSERT_TRUE(waitUntil([&] { return isFree && areAllFree; }));

    library->clearTrace();
    awaitPasses();
    EXPECT_EQ(
        std::ranges::count(library->trace(), std::optional(sim::drive()), &sim::TraceEntry::device),
        0);
    hold.reset();
    reports.next(drive, Loaded);
}

TEST_F(Controller, AHoldDoesNotWaitForAnotherDevice)
{
    start();
    stall(sim::changer(), Opcode::MoveMedium, [&] { move(sim::inSlot(0), sim::inSlot(1)); });
    Clock::advance(2s); // a poll of the drive lines up behind the move
    bool isFree = false;
    controller->holdDevice(drive, [&](const SCSIDeviceHold&) { isFree = true; });
    EXPECT_TRUE(isFree);
    library->clearFaults();
    controller.reset();
}

TEST_F(Controller, EveryRequestForAnUnknownDeviceFailsAtOnce)
{
    controller.emplace(reports.receiver());
    const Answer written, loaded, unloaded, moved;
    const Answer<QVariantMap> analysed;
    const Answer<DeviceReport> fetched;
    const Answer<SCSILibraryElementList> listed;
    controller->updateDeviceWithID("x", MAMAttributeType::TapeName, "Name", written);
    controller->loadDeviceWithID("x", loaded);
    controller->unloadDeviceWithID("x", unloaded);
    controller->moveLibraryElement("x", 1, 2, moved);
    controller->performClarivoAnalysisOnDeviceWithID("x", "SN", analysed);
    controller->fetchVolumeAttributesForDeviceWithID("x", fetched);
    controller->fetchLibraryElementList("x", listed);

    EXPECT_EQ(loaded.error().description, "Tape Not Loaded 4 4");
    EXPECT_EQ(unloaded.error().description, "Tape Not Unloaded 5 5");
    for (const Error& error :
         {written.error(), moved.error(), analysed.error(), fetched.error(), listed.error()})
        EXPECT_TRUE(hasCode(error, SCSIErrorCode::UnknownDevice));
}

TEST_F(Controller, UnpluggingInMidMoveFailsItAndEverythingBehindIt)
{
    start();
    Answer moving;
    stall(sim::changer(), Opcode::MoveMedium,
          [&] { moving = move(sim::inDrive(), sim::inSlot(1)); });
    const Answer unloaded, written;
    const Answer<SCSILibraryElementList> listed;
    controller->unloadDeviceWithID(drive, unloaded);
    controller->updateDeviceWithID(drive, MAMAttributeType::TapeName, "Name", written);
    controller->fetchLibraryElementList(robot, listed);
    const Answer moved = move(sim::inSlot(0), sim::inSlot(2));

    Clock::setRate(0); // only a cancellation can end the waits between tries
    library->unplugDrive();
    EXPECT_TRUE(hasCode(moving.error(), SCSIErrorCode::MoveMedium));
    for (const Error& error : {unloaded.error(), written.error(), listed.error()})
        EXPECT_TRUE(hasCode(error, SCSIErrorCode::Cancelled));
    EXPECT_FALSE(moved.get());
}

TEST_F(Controller, ItsEndCompletesWhatIsLeft)
{
    start();
    Clock::setRate(0);
    library->failNextCommand(sim::drive(), Opcode::LoadUnload, {3, 0x5300}, sim::always);
    const Answer unloaded;
    controller->unloadDeviceWithID(drive, unloaded);
    const Answer moved = move(sim::inSlot(0), sim::inSlot(2));
    controller.reset();
    ASSERT_TRUE(unloaded.hasCome() && moved.hasCome());
    EXPECT_TRUE(hasCode(unloaded.error(), SCSIErrorCode::Cancelled));
    EXPECT_TRUE(hasCode(moved.error(), SCSIErrorCode::Cancelled));
    EXPECT_TRUE(library->commands(Opcode::MoveMedium).empty());
}

TEST_F(Controller, TriesFourTimesButMovesOnce)
{
    start();
    const auto unload = [&] {
        const Answer unloaded;
        controller->unloadDeviceWithID(drive, unloaded);
        return unloaded.error();
    };
    const auto list = [&] {
        const Answer<SCSILibraryElementList> listed;
        controller->fetchLibraryElementList(robot, listed);
        return listed.error();
    };
    const auto rename = [&] { return write(MAMAttributeType::TapeName, "Name"); };
    const struct {
        sim::Device device;
        Opcode opcode;
        std::function<Error()> request;
        int refusals;
        std::size_t tries;
        const char* error;
    } cases[] = {
        {sim::drive(), Opcode::WriteAttribute, rename, 3, 4, ""},
        {sim::drive(), Opcode::WriteAttribute, rename, 9, 4, "INTERNAL TARGET FAILURE 7 7"},
        {sim::drive(), Opcode::LoadUnload, unload, 9, 4, "Tape Not Unloaded 5 5"},
        {sim::drive(), Opcode::LoadUnload, unload, 2, 3, ""},
        {sim::changer(), Opcode::ReadElementStatus, list, 9, 4, "Couldn't Read Element: Timeout"},
        {sim::changer(), Opcode::MoveMedium,
         [&] { return move(sim::inSlot(0), sim::inSlot(1)).error(); }, 1, 1,
         "INTERNAL TARGET FAILURE 7 7"},
    };
    for (const auto& c : cases) {
        library->clearFaults();
        library->clearTrace();
        library->failNextCommand(c.device, c.opcode, {4, 0x4400}, c.refusals);
        EXPECT_EQ(c.request().description, c.error);
        EXPECT_EQ(library->commands(c.opcode).size(), c.tries) << c.error;
    }
}

TEST_F(Controller, ANameReadsBackAsItWasWritten)
{
    start();
    EXPECT_EQ(write(MAMAttributeType::TapeName, "Café 日本"), Error());
    EXPECT_EQ(reports.next(drive, Loaded).tapeName, "Café 日本");
}

TEST_F(Controller, AWriteWithNothingSoundToWriteFailsUnsent)
{
    start();
    writeFile(SCSILibClarivoCalibration::jsonCalibrationFilePathForFilename("CUT").toStdString(),
              R"({"clarivoCartridgeID": "A"})");
    EXPECT_TRUE(
        hasCode(write(MAMAttributeType::MediaPool, "Pool"), SCSIErrorCode::NoAttributeIdentifier));
    EXPECT_TRUE(hasCode(write(MAMAttributeType::ArchiveDate, "2024"),
                        SCSIErrorCode::NoAttributeIdentifier));
    EXPECT_TRUE(hasCode(write(MAMAttributeType::ClarivoCalibration, "MISSING"),
                        SCSIErrorCode::NoCalibration));
    EXPECT_TRUE(
        hasCode(write(MAMAttributeType::ClarivoCalibration, "CUT"), SCSIErrorCode::NoCalibration));
    EXPECT_TRUE(library->commands(Opcode::WriteAttribute).empty());
}

TEST_F(Controller, EachLibraryGetsItsOwnCommands)
{
    build({{.changer = sim::ChangerDescription{.storageSlots = 200}}, kLibraryDrive});
    start();
    reports.next(uidOf(1) + "_LUN1", Unloaded);
    ASSERT_TRUE(succeeded(move(sim::inSlot(0), sim::inSlot(199)).get()));
    EXPECT_EQ(library->commands(Opcode::MoveMedium).at(0).device, sim::changer(0));

    const Answer<SCSILibraryElementList> listed;
    controller->fetchLibraryElementList(robot, listed);
    QMap<int, QString> tags;
    for (const auto& element : listed.get().value_or(SCSILibraryElementList()))
        tags[element[kSCSILibraryElementAddress].toInt()] =
            element[kSCSILibraryElementVolumeTag].toString().trimmed();
    EXPECT_EQ(tags.size(), 203); // with the robot, the mail slot and the drive
    EXPECT_EQ(tags[library->elementAddress(sim::inSlot(199))], kClarivo);
    EXPECT_EQ(tags[library->elementAddress(sim::inDrive())], kFormatted);
}

TEST_F(Controller, AClarivoCartridgeIsSavedWrittenBackAndScored)
{
    start();
    const QString serial = detectClarivo();
    std::vector<QByteArray> factory;
    for (int identifier = 0x1601; identifier <= 0x1604; ++identifier) {
        factory.push_back(library->attribute(kClarivo, identifier).value());
        library->eraseAttribute(kClarivo, identifier);
    }
    library->inject(sim::CommandFault{
        .opcode = Opcode::WriteAttribute, .sense = sim::Sense{3, 0x0C00}, .skip = 1});
    EXPECT_EQ(write(MAMAttributeType::ClarivoCalibration, serial), Error());
    EXPECT_EQ(library->commands(Opcode::WriteAttribute).size(), 6U); // the second try starts over
    EXPECT_EQ(library->attribute(kClarivo, 0x1601), factory[0]);
    EXPECT_EQ(library->attribute(kClarivo, 0x1602), factory[1]);
    EXPECT_EQ(library->attribute(kClarivo, 0x1603), factory[2].left(160).leftJustified(240, '\0'));
    EXPECT_EQ(library->attribute(kClarivo, 0x1604), factory[3].left(32).leftJustified(240, '\0'));

    EXPECT_EQ(analyse(serial), (QVariantMap{{"calibratedForwardWriteQuality", 1},
                                            {"calibratedReverseWriteQuality", 1},
                                            {"calibratedForwareReadQuality", 1},
                                            {"calibratedReverseReadQuality", 1},
                                            {"clarivoScore", "Good"},
                                            {"clarivoRawScore", 1.5}}));
    library->setErrorCounter(0, 0x10E, 0x80000000, 4);
    library->setErrorCounter(0, 0x135, ~0ULL);
    library->setErrorCounter(0, 0x151, 0);
    const QVariantMap worn = analyse(serial).value();
    EXPECT_EQ(worn[kORVClarivoCalibratedForwardWriteQuality], 0x80000000LL / 1024 * 96);
    EXPECT_EQ(worn[kORVClarivoCalibratedReverseReadQuality], std::numeric_limits<qint64>::max());
    EXPECT_EQ(worn[kORVClarivoScore], "Bad");

    library->remove(kClarivo);
    library->insert(kFormatted);
    EXPECT_FALSE(reports.next(drive, Loaded).attribute(0x1601));
}

TEST_F(Controller, AnAnalysisWithoutCalibrationOrCountersGivesNoScore)
{
    start();
    const QString serial = detectClarivo();
    EXPECT_TRUE(hasCode(analyse("MISSING").error(), SCSIErrorCode::NoCalibration));

    library->failNextCommand(sim::drive(), Opcode::LogSense, {5, 0x2400}, sim::always);
    const LogSpy log;
    EXPECT_TRUE(hasCode(analyse(serial).error(), SCSIErrorCode::LogPageNotFound));
    EXPECT_TRUE(waitUntil([&] {
        return log.lines().filter("Clarivo Analysis Error: Log Sense page 3E").size() == 4;
    }));
}

TEST(MoveOperation, WithoutADestinationSendsNothingAndTimesOut)
{
    Clock::setRate(40);
    const Answer moved;
    SCSILibMoveLibraryElementOperation(0, {3}, moved).main();
    EXPECT_EQ(moved.error().description, "Couldn't Move Medium: Timeout");
}

TEST(Diagnostics, ReachTheDriveOrTheRobotTheyName)
{
    const SimulatedLibrary library(sim::LibraryDescription{.drives = {kLibraryDrive}});
    const SCSIHandle drive = createSCSIHandle(library.drive().node);
    EXPECT_EQ(getBasicTapeInfo(drive),
              (QVariantMap{{"Device Serial Number", library.drive().serial}}));
    releaseSCSIHandle(drive);
    EXPECT_FALSE(getBasicTapeInfo(drive));

    LockedSCSILibState()->currentRobot =
        SCSI_Drive{.scsiHandle = createSCSIHandle(library.drive().changerNode)};
    EXPECT_TRUE(succeeded(TestCommand(QByteArray(6, '\0'))));
    const QByteArray logSense = QByteArray::fromHex("4d0040000000000400 00");
    EXPECT_EQ(TestCommand(logSense).error().description, "INVALID FIELD IN CDB 7 7");
    EXPECT_EQ(LockedSCSILibState()->currentRobot->error.value().description,
              "INVALID FIELD IN CDB 7 7");
    EXPECT_EQ(library.commands(Opcode::LogSense).back().device, sim::changer());
}

} // namespace
} // namespace orvane::test
