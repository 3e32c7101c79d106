// Drives, cartridges, robots and enclosures as they come and go.

#include "platform/FileDescriptor.h"
#include "tapekit/drives/QVTLTODeviceMonitor.h"
#include "tests/drives/Tapes.h"

#include <thread>

namespace orvane::test {
namespace {

TEST(Hardware, AHandSwappedCartridgeInheritsNothing)
{
    DriveRig rig({.drives = {{}},
                  .cartridges = {{.barcode = kTape,
                                  .place = sim::inDrive(),
                                  .volumeName = "Masters",
                                  .clarivo = true,
                                  .writeProtected = true},
                                 {.barcode = kOtherTape}}});
    const auto drive = rig.drive();
    EXPECT_TRUE(waitUntil([&] { return drive->writeProtect() && drive->clarivoCartridgeID(); }));

    rig.library.remove(kTape);
    rig.library.insert(kOtherTape);
    rig.drive();
    waitForState(drive, State::Unformatted);
    EXPECT_FALSE(drive->writeProtect());
    EXPECT_FALSE(drive->clarivoCartridgeID());
    EXPECT_EQ(drive->name(), "ULTRIUM-HH8");
}

TEST(Hardware, TheRobotFetchesATapeWhoseLabelBecomesItsBarcode)
{
    DriveRig rig(autoloader());
    const auto drive = rig.drive();

    EXPECT_FALSE(rig.move(drive, sim::inSlot(1), sim::inDrive()));
    rig.drive();
    ASSERT_TRUE(succeeded(offMain([&] {
        return rig.manager.synchronousMoveLibraryElementOnDrive(
            drive, rig.library.elementAddress(sim::inDrive()),
            rig.library.elementAddress(sim::inSlot(0)));
    })));
    waitForState(drive, State::NotLoaded);
    ASSERT_TRUE(succeeded(rig.move(drive, sim::inSlot(1), sim::inDrive())));
    EXPECT_TRUE(waitUntil([&] { return drive->barcode() == "SIM002"; }));

    const auto elements =
        offMain([&] { return rig.manager.synchronousFetchLibraryElementListFromDrive(drive); });
    ASSERT_TRUE(succeeded(elements));
    EXPECT_EQ(rig.manager.driveLibraryElementFromArray(*drive, *elements)
                  ->value(kSCSILibraryElementAddress),
              rig.library.elementAddress(sim::inDrive()));
    waitForState(drive, State::Unformatted);
    EXPECT_TRUE(waitUntil([&] { return drive->libraryVolumeTag() == kOtherTape; }));
}

TEST(Hardware, EachDriveOfALibraryTakesTheLabelOfItsOwnCartridge)
{
    DriveRig rig({.drives = {{.changer = sim::ChangerDescription{}}, {.inChangerOf = 0}},
                  .cartridges = {{.barcode = kTape, .place = sim::inSlot(0)},
                                 {.barcode = kOtherTape, .place = sim::inSlot(1)}}});
    const auto first = rig.drive(0);
    const auto second = rig.drive(1);
    EXPECT_TRUE(waitUntil([&] { return first->isInLibrary() && second->isInLibrary(); }));

    ASSERT_TRUE(succeeded(rig.move(second, sim::inSlot(0), sim::inDrive(1))));
    waitForState(second, State::Unformatted);
    EXPECT_TRUE(waitUntil([&] { return second->libraryVolumeTag() == kTape; }));
    ASSERT_TRUE(succeeded(rig.move(first, sim::inSlot(1), sim::inDrive(0))));
    waitForState(first, State::Unformatted);
    EXPECT_TRUE(waitUntil([&] { return first->libraryVolumeTag() == kOtherTape; }));
    EXPECT_EQ(second->barcode(), "SIM001");

    // Without the drives' identifiers, neither of two drives can tell which is its own.
    rig.library.failNextCommand(sim::changer(1), sim::Opcode::ReadElementStatus, {5, 0x2400});
    const auto elements =
        offMain([&] { return rig.manager.synchronousFetchLibraryElementListFromDrive(second); });
    ASSERT_TRUE(succeeded(elements));
    EXPECT_FALSE(rig.manager.driveLibraryElementFromArray(*second, *elements));
    EXPECT_EQ(rig.library.commands(sim::Opcode::ReadElementStatus).back().cdb.at(6), 0);
}

TEST(Hardware, AMountedDriveStaysMountedWhateverItsRobotDoes)
{
    REQUIRE_FUSE();
    DriveRig rig(autoloader());
    const auto drive = rig.mountedDrive();
    StateSpy states(drive);

    EXPECT_TRUE(succeeded(rig.move(drive, sim::inSlot(1), sim::inSlot(2))));
    EXPECT_FALSE(rig.move(drive, sim::inSlot(1), sim::inSlot(3)));
    for (const bool busy : {true, false}) {
        rig.library.setRobotBusy(0, busy);
        EXPECT_TRUE(waitUntil([&] { return drive->libraryRobotBusy() == busy; }));
    }
    EXPECT_THAT(states.take(),
                ElementsAre(State::Busy, State::Mounted, State::Busy, State::Mounted));
}

TEST(Hardware, AFailedUnloadGivesTheStateBack)
{
    DriveRig rig(blankTape());
    const auto drive = rig.drive();
    rig.library.failNextCommand(sim::drive(), sim::Opcode::LoadUnload, {4, 0x4400}, 4);
    EXPECT_FALSE(rig.unload(drive));
    EXPECT_EQ(drive->state(), State::Unformatted);

    // Loading what is loaded changes no report, and must not leave the tape looking formatted.
    EXPECT_TRUE(succeeded(rig.load(drive)));
    waitForState(drive, State::Unformatted);
}

TEST(Hardware, ActivityTogglesWithTheFirstAndTheLastActiveDrive)
{
    DriveRig rig({.drives = {{}, {}}});
    const auto first = rig.drive(0);
    const auto second = rig.drive(1);
    StateSpy::serveMainQueue();
    std::vector<bool> toggles;
    rig.manager.setDriveActivityToggleBlock([&](bool active) { toggles.push_back(active); });
    QVTLTODrivePtr removed;
    rig.manager.addDriveRemovedBlock([&](const QVTLTODrivePtr& drive) { removed = drive; });
    rig.manager.removeDriveRemovedBlock(
        rig.manager.addDriveRemovedBlock([](const QVTLTODrivePtr&) { ADD_FAILURE(); }));

    rig.manager.updateDrive(first, State::Formatting);
    rig.manager.updateDrive(second, State::Recovering);
    rig.manager.updateDrive(second, State::NotLoaded);
    StateSpy::serveMainQueue();
    EXPECT_THAT(toggles, ElementsAre(true));

    rig.library.unplugDrive(0);
    EXPECT_TRUE(waitUntil([&] { return toggles.size() == 2; }));
    EXPECT_THAT(toggles, ElementsAre(true, false));
    EXPECT_EQ(removed, first);
    EXPECT_THAT(rig.manager.drives(), ElementsAre(second));
}

struct Interrupted {
    const char* name;
    State state;
    std::function<void(DriveRig&, const QVTLTODrivePtr&, Completion<>)> start;
    bool needsVolume = false;
    /// Whether the work has reached the drive, by default through a tool or a held command.
    std::function<bool(DriveRig&)> isUnderWay = [](DriveRig& rig) {
        return rig.library.drive().toolPid != 0
               || !rig.library.commands(sim::Opcode::LoadUnload).empty()
               || !rig.library.commands(sim::Opcode::MoveMedium).empty()
               || !rig.library.commands(sim::Opcode::ReadElementStatus).empty();
    };
    /// Whether the changer's element reads are held up too. Commands go out one at a time, so a
    /// held one would also hold up the poll of the drive that some work waits for.
    bool holdsTheChanger = true;
};

/// Mounts while a poll of the drive is held up, so that the tool waits for it.
void mountBehindAPoll(DriveRig& rig, const QVTLTODrivePtr& drive, Completion<> done)
{
    rig.library.inject(
        sim::CommandFault{.opcode = sim::Opcode::ReadAttribute, .delay = sim::untilCleared});
    EXPECT_TRUE(
        waitUntil([&] { return !rig.library.commands(sim::Opcode::ReadAttribute).empty(); }));
    rig.manager.mountDrive(drive, {}, {}, std::move(done));
}

/// Re-indexes the tape, and keeps the pass at its first item until the drive has gone.
void indexUntilUnplugged(DriveRig& rig, const QVTLTODrivePtr& drive, const Completion<>& done)
{
    writeFile(drive->mountPath() + "/clip.mov", "frames");
    rig.manager.setIsValidDriveIndexBlock([&rig](const std::string&) {
        while (!rig.manager.drives().empty())
            std::this_thread::sleep_for(5ms);
        return true;
    });
    runInBackground([&rig, drive, done] {
        const auto result = rig.manager.synchronousIndexAndCatalogDrive(drive);
        runOnMain([done, result] { done(result); });
    });
}

class Unplugging : public testing::TestWithParam<Interrupted> {};

TEST_P(Unplugging, EndsInAnErrorAndAnIdleDrive)
{
    REQUIRE_FUSE();
    DriveRig rig(autoloader());
    const auto drive = GetParam().needsVolume ? rig.mountedDrive() : rig.drive();
    // Before the faults: a poll that one of them holds up holds up the work too, and must show.
    rig.library.clearTrace();
    for (const sim::Tool tool : {sim::Tool::Mount, sim::Tool::Format, sim::Tool::Check})
        rig.library.inject({.tool = tool, .delay = sim::untilCleared});
    rig.library.inject(
        sim::CommandFault{.opcode = sim::Opcode::LoadUnload, .delay = sim::untilCleared});
    rig.library.inject(sim::CommandFault{
        .device = sim::changer(), .opcode = sim::Opcode::MoveMedium, .delay = sim::untilCleared});
    if (GetParam().holdsTheChanger)
        rig.library.inject(sim::CommandFault{.device = sim::changer(),
                                             .opcode = sim::Opcode::ReadElementStatus,
                                             .delay = sim::untilCleared});
    rig.library.setIndexDelay(kTape, sim::untilCleared);

    const auto result = awaitResult<void>([&](Completion<> done) {
        GetParam().start(rig, drive, std::move(done));
        waitForState(drive, GetParam().state);
        EXPECT_TRUE(waitUntil([&] { return GetParam().isUnderWay(rig); }));
        rig.library.unplugDrive();
        rig.library.clearFaults();
    });
    // A pass over names and attributes can end well without the drive.
    EXPECT_TRUE(!result || GetParam().state == State::Indexing);
    // A pass over the index ends on its own thread, and its drive's state follows on the main one.
    EXPECT_TRUE(waitUntil([&] { return !drive->active(); }));
    EXPECT_TRUE(
        waitUntil([&] { return rig.manager.drives().empty() && rig.library.runningTools() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    While, Unplugging,
    testing::Values(Interrupted{"Mounting", State::Mounting,
                                [](DriveRig& rig, auto& drive, auto done) {
                                    rig.manager.mountDrive(drive, {}, {}, done);
                                }},
                    Interrupted{"WaitingForAPoll", State::Mounting, mountBehindAPoll, false,
                                [](DriveRig&) { return true; }, false},
                    Interrupted{"Formatting", State::Formatting,
                                [](DriveRig& rig, auto& drive, auto done) {
                                    rig.manager.formatDrive(drive, {}, {}, done);
                                }},
                    Interrupted{"Recovering", State::Recovering,
                                [](DriveRig& rig, auto& drive, auto done) {
                                    rig.manager.fullRecoverDrive(drive, {}, {}, done);
                                }},
                    Interrupted{"Unmounting", State::Unmounting,
                                [](DriveRig& rig, auto& drive, auto done) {
                                    rig.manager.unmountDrive(drive, done);
                                },
                                true},
                    Interrupted{"Indexing", State::Indexing, indexUntilUnplugged, true},
                    Interrupted{"Loading", State::Loading,
                                [](DriveRig& rig, auto& drive, auto done) {
                                    rig.manager.loadDrive(drive, done);
                                }},
                    Interrupted{"Unloading", State::Unloading,
                                [](DriveRig& rig, auto& drive, auto done) {
                                    rig.manager.unloadDrive(drive, done);
                                }},
                    Interrupted{"Listing", State::Busy,
                                [](DriveRig& rig, auto& drive, auto done) {
                                    rig.manager.fetchLibraryElementListFromDrive(
                                        drive, [done](const auto& elements) {
                                            done(elements ? Result<void>()
                                                          : failure(elements.error()));
                                        });
                                }},
                    Interrupted{"Moving", State::Busy,
                                [](DriveRig& rig, auto& drive, auto done) {
                                    rig.manager.moveLibraryElementOnDrive(
                                        drive, rig.library.elementAddress(sim::inSlot(1)),
                                        rig.library.elementAddress(sim::inSlot(2)), done);
                                }}),
    [](const auto& info) { return info.param.name; });

TEST(Hardware, TheVolumeOfAnUnpluggedDriveIsPutAwayOnceItsFilesAreClosed)
{
    REQUIRE_FUSE();
    DriveRig rig(formattedTape());
    const auto old = rig.mountedDrive();
    auto file = FileDescriptor::open(old->mountPath() + "/clip.mov", O_WRONLY | O_CREAT);

    rig.library.unplugDrive();
    ASSERT_TRUE(waitUntil([&] { return rig.manager.drives().empty(); }));
    *file = {};
    waitForState(old, State::NotMounted);

    rig.library.plugDrive();
    const auto replugged = rig.drive();
    EXPECT_TRUE(succeeded(rig.repair(replugged)));
    EXPECT_TRUE(succeeded(rig.mount(replugged)));
}

TEST(Hardware, TheDeviceListIsNotAskedOfToolsThatHaveNone)
{
    bool isHP = true;
    DriveRig rig(blankTape(), [&](QVTLTODriveManager& manager) {
        manager.setIsLTFSVendorHP([&] { return isHP; });
    });
    rig.drive();
    EXPECT_THAT(rig.library.toolRuns(sim::Tool::DeviceList), IsEmpty());

    const LogSpy log;
    isHP = false;
    Clock::setRate(1); // The device list has three seconds to answer.
    NotificationCenter::defaultCenter().post(kQVLNotificationLTFSRequestDeviceList);
    EXPECT_TRUE(waitUntil([&] { return log.contains("Matched Drive with UID:"); }));
}

class Enclosures : public testing::Test {
protected:
    Enclosures()
    {
        Clock::setRate(0);
        monitor.startMonitoringWithDriveAdded(
            [this](const QVTLTODrivePtr& added) { drive = added; },
            [this](const QVTLTODrivePtr&) { drive.reset(); },
            [this](DriveErrorCode, const DeviceErrorInfo& info) {
                errors << info.description.value_or(QString());
            });
    }

    static void passChecks(int count)
    {
        for (int i = 0; i < count; ++i) {
            Clock::advance(6s);
            StateSpy::serveMainQueue();
        }
    }

    SimulatedLibrary library{{.drives = {{.plugged = false}},
                              .enclosures = {{.vendor = "Tarnby"}, {.vendor = "Other"}}}};
    QVTLTODeviceMonitor monitor;
    QVTLTODrivePtr drive;
    QStringList errors;
};

TEST_F(Enclosures, OneWithoutADriveIsReportedOnceAfterFiveChecks)
{
    passChecks(3);
    monitor.startPeriodicSCSIDeviceCheck();
    passChecks(4);
    EXPECT_THAT(errors, IsEmpty());
    passChecks(6);
    EXPECT_THAT(errors, ElementsAre("Tarnby device  issue detected"));
}

TEST_F(Enclosures, OneNamesItsDriveAndMayBeUnpluggedWithIt)
{
    library.plugDrive();
    ASSERT_TRUE(waitUntil([&] { return drive != nullptr; }));
    EXPECT_EQ(drive->vendorName() + ' ' + drive->productName(), "Tarnby Velder");
    EXPECT_EQ(drive->scsiVendorName(), "IBM");
    EXPECT_EQ(drive->generation(), 8);
    passChecks(6);

    library.unplugDrive();
    ASSERT_TRUE(waitUntil([&] { return !drive; }));
    library.unplugEnclosure();
    ASSERT_TRUE(waitUntil([&] { return monitor.chiefVendorName() == "Generic LTO"; }));
    passChecks(6);
    EXPECT_THAT(errors, IsEmpty());
}

} // namespace
} // namespace orvane::test
