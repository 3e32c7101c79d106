// Formatting, mounting, unmounting and repairing, against the simulator's tools.

#include "platform/ChildProcess.h"
#include "platform/FileDescriptor.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tapekit/base/DriveKeys.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/ltfs/LTFSErrors.h"
#include "tapekit/scsi/ClarivoKeys.h"
#include "tests/drives/Tapes.h"

namespace orvane::test {
namespace {

using Code = DriveErrorCode;

class TapeLife : public testing::Test {
    void SetUp() override { REQUIRE_FUSE(); }
};

TEST_F(TapeLife, ABlankCartridgeKeepsItsDataThroughAWholeCycle)
{
    DriveRig rig(blankTape());
    const auto drive = rig.drive();
    ASSERT_EQ(drive->state(), State::Unformatted);
    StateSpy states(drive);

    ASSERT_TRUE(succeeded(rig.format(drive, "Day 1", "SIM001")));
    EXPECT_TRUE(rig.library.attribute(kTape, 0x0800)->startsWith("Varne"));
    ASSERT_TRUE(succeeded(rig.mount(drive, {{kQVTLTOLTFSArgumentVolumeNameKey, "Day, 1"},
                                            {kQVTLTOLTFSArgumentVolumeIconPathKey, ""},
                                            {kQVTLTOLTFSArgumentDaemonTimeoutKey, 600}})));
    EXPECT_THAT(states.take(), ElementsAre(State::Formatting, State::Mounting, State::Mounted,
                                           State::Indexing, State::Cataloging, State::Mounted));
    EXPECT_EQ(drive->volumeName(), "Day, 1");
    EXPECT_TRUE(drive->containsEmptyTape());
    EXPECT_FALSE(itemExists(catalogOf(drive)));

    const std::string mountPath = drive->mountPath();
    const std::string clip = randomBytes(300'000);
    writeFile(mountPath + "/Reel/clip.mov", clip);
    ASSERT_TRUE(
        succeeded(offMain([&] { return rig.manager.synchronousIndexAndCatalogDrive(drive); })));
    EXPECT_EQ(drive->usedSizeInBytes(), clip.size());
    EXPECT_EQ(readFile(catalogOf(drive) + "/Reel/clip.mov"), "");
    states.take();

    ASSERT_TRUE(succeeded(offMain([&] { return rig.manager.synchronousUnmountDrive(drive); })));
    EXPECT_FALSE(itemExists(mountPath));
    ASSERT_TRUE(succeeded(offMain([&] { return rig.manager.synchronousUnloadDrive(drive); })));
    EXPECT_THAT(states.take(), ElementsAre(State::Unmounting, State::NotMounted, State::Unloading,
                                           State::NotLoaded));

    ASSERT_TRUE(succeeded(rig.load(drive)));
    rig.mountedDrive();
    EXPECT_EQ(drive->name(), "Day 1");
    EXPECT_EQ(drive->indexCounter(), 2u);
    EXPECT_EQ(readFile(mountPath + "/Reel/clip.mov"), clip);

    EXPECT_TRUE(offMain([&] { return rig.manager.ejectDrivesAndRemoveMountsDirectory(); }));
    EXPECT_TRUE(waitUntil([&] { return rig.library.runningTools() == 0; }));
    EXPECT_TRUE(isDirectory(QVTLTODriveManager::mountsPath()));
}

TEST_F(TapeLife, ToolsReachTheRightCartridgeAfterAReplug)
{
    const LogSpy log;
    DriveRig rig(
        {.drives = {{}, {}},
         .cartridges = {{.barcode = kTape, .place = sim::inDrive(0)},
                        {.barcode = kOtherTape, .place = sim::inDrive(1), .volumeName = "Keep"}}});
    Clock::setRate(1); // The device list has three seconds to answer.
    rig.library.addFiles(kOtherTape, {{"precious", "only copy"}});
    const auto stale = rig.drive(0);
    const QString firstNode = stale->deviceName();
    rig.drive(1);
    EXPECT_TRUE(waitUntil([&] { return log.contains("Device Name:" + firstNode); }));
    Clock::setRate(10);

    // The drives swap nodes, and the manager has not heard of it yet.
    rig.library.unplugDrive(0);
    rig.library.unplugDrive(1);
    rig.library.plugDrive(1);
    ASSERT_EQ(rig.library.drive(1).node, firstNode);
    EXPECT_TRUE(failedWith(rig.format(stale, "Wrong", "WRONG0"), Code::DriveID));
    rig.library.plugDrive(0);

    const auto first = rig.drive(0);
    const auto second = rig.drive(1);
    EXPECT_EQ(first->hash(), stale->hash());
    EXPECT_TRUE(failedWith(rig.format(stale, "Wrong", "WRONG0"), Code::DriveID));
    EXPECT_TRUE(succeeded(rig.format(first, "New", "SIM001")));
    EXPECT_TRUE(succeeded(rig.repair(second)));
    EXPECT_EQ(rig.library.toolRuns(sim::Tool::Check).at(0).barcode, kOtherTape);
    ASSERT_TRUE(succeeded(rig.mount(second)));
    ASSERT_TRUE(succeeded(rig.mount(first)));
    EXPECT_EQ(readFile(second->mountPath() + "/precious"), "only copy");
    EXPECT_TRUE(first->containsEmptyTape());
}

TEST_F(TapeLife, AnErasedTapesCatalogueGoesIntoItsHistory)
{
    DriveRig rig(formattedTape());
    rig.library.addFiles(kTape, {{"Reel/clip.mov", "frames"}});
    const auto drive = rig.mountedDrive();
    const std::string earlier = catalogOf(drive);
    ASSERT_TRUE(itemExists(earlier + "/Reel/clip.mov"));
    const std::string root = QVLCatalogManager::catalogsRootPath();
    const std::string renamedAway =
        QVLCatalogManager::catalogPathForTape("Before", drive->barcode());
    const std::string otherTape = QVLCatalogManager::catalogPathForTape("Day 1", kOtherTape);
    for (const std::string& folder : {renamedAway, otherTape})
        writeFile(folder + "/clip.mov", "");
    ASSERT_TRUE(succeeded(rig.unmount(drive)));

    ASSERT_TRUE(succeeded(rig.format(drive, "Fresh", drive->barcode())));
    ASSERT_TRUE(succeeded(rig.mount(drive)));

    EXPECT_THAT(*listDirectory(root),
                testing::UnorderedElementsAre(".hidden", lastPathComponent(otherTape),
                                              lastPathComponent(earlier) + ".history",
                                              lastPathComponent(renamedAway) + ".history"));
    const auto versions = listDirectory(earlier + ".history");
    ASSERT_THAT(*versions, testing::SizeIs(1));
    EXPECT_EQ(readFile(earlier + ".history/" + versions->front() + "/Reel/clip.mov"), "");
}

TEST_F(TapeLife, AMountThatCannotKeepItsCataloguesVersionSaysSoInTheConsole)
{
    DriveRig rig(formattedTape());
    rig.library.addFiles(kTape, {{"Reel/clip.mov", "frames"}});
    const auto drive = rig.mountedDrive();
    ASSERT_TRUE(succeeded(rig.unmount(drive)));
    const LogSpy console;
    rig.manager.catalogs().faults().inject(
        {.write = catalog::faults::Write::IntoHistory, .error = EXDEV});

    ASSERT_TRUE(succeeded(rig.mount(drive)));
    const QString words = QString("The catalogue's history, %1, is on another disk")
                              .arg(toQString(catalog::historyPath(catalogOf(drive))));
    EXPECT_TRUE(waitUntil([&] { return console.contains(words); }))
        << console.lines().join('\n').toStdString();
    rig.manager.catalogs().faults().clear();
    EXPECT_TRUE(waitUntil([&] { return drive->catalogNote().contains(words); }))
        << "the tile tells it too";
    ASSERT_TRUE(succeeded(rig.unmount(drive)));
    EXPECT_EQ(drive->catalogNote(), QString());
    EXPECT_TRUE(itemExists(catalogOf(drive) + "/Reel/clip.mov"));
}

TEST_F(TapeLife, AMountOnAFullDiskKeepsTheCatalogueAsItWasAndSaysSo)
{
    DriveRig rig(formattedTape());
    rig.library.addFiles(kTape, {{"Reel/clip.mov", "frames"}, {"Reel/take.mov", "frames"}});
    const auto drive = rig.mountedDrive();
    ASSERT_TRUE(succeeded(rig.unmount(drive)));
    const LogSpy console;
    rig.manager.catalogs().faults().inject(
        {.write = catalog::faults::Write::Element, .at = 3, .error = ENOSPC});

    ASSERT_TRUE(succeeded(rig.mount(drive)));
    const QString words = "The catalogue could not be written anew (No space left on device), "
                          "and shows the tape as it was when it was last written.";
    EXPECT_TRUE(waitUntil([&] { return drive->catalogNote() == words; }))
        << "the tile tells it: " << drive->catalogNote().toStdString();
    rig.manager.catalogs().faults().clear();
    EXPECT_TRUE(waitUntil([&] { return console.contains(words); }))
        << console.lines().join('\n').toStdString();
    EXPECT_TRUE(itemExists(catalogOf(drive) + "/Reel/take.mov"));
    EXPECT_FALSE(itemExists(catalog::historyPath(catalogOf(drive))));
    ASSERT_TRUE(succeeded(rig.unmount(drive)));
}

TEST_F(TapeLife, NothingMovesUntilTheIndexIsWritten)
{
    DriveRig rig(autoloader());
    const auto drive = rig.mountedDrive();
    writeFile(drive->mountPath() + "/clip.mov", "frames");
    rig.library.setIndexDelay(kTape, sim::untilCleared);
    rig.library.clearTrace();

    EXPECT_TRUE(failedWith(rig.unload(drive), Code::StillMounted));
    EXPECT_TRUE(failedWith(rig.move(drive, sim::inDrive(), sim::inSlot(0)), Code::StillMounted));
    EXPECT_EQ(drive->state(), State::Mounted);

    std::optional<Result<void>> unmounted;
    rig.manager.unmountDrive(drive, [&](const Result<void>& result) { unmounted = result; });
    ASSERT_TRUE(waitUntil([&] { return !mountAt(drive->mountPath()); }));
    EXPECT_TRUE(failedWith(rig.unload(drive), Code::StillMounted));
    EXPECT_TRUE(failedWith(rig.move(drive, sim::inDrive(), sim::inSlot(0)), Code::DriveBusy));
    EXPECT_FALSE(unmounted);
    EXPECT_TRUE(drive->active());
    for (const sim::TraceEntry& entry : rig.library.trace()) {
        EXPECT_FALSE(entry.device == sim::drive()
                     && entry.kind == sim::TraceEntry::Kind::OpenRefused);
        EXPECT_FALSE(entry.is(sim::Opcode::LoadUnload) || entry.is(sim::Opcode::MoveMedium));
    }

    rig.library.clearFaults();
    ASSERT_TRUE(waitUntil([&] { return unmounted.has_value(); }));
    EXPECT_TRUE(succeeded(*unmounted));
    EXPECT_EQ(rig.library.storedFiles(kTape).at("clip.mov"), "frames");
    EXPECT_TRUE(succeeded(rig.move(drive, sim::inDrive(), sim::inSlot(0))));
}

TEST_F(TapeLife, AnUnmountFailsWhileAFileIsOpenOrTheIndexTakesTooLong)
{
    DriveRig rig(formattedTape());
    const auto drive = rig.mountedDrive();
    const std::string path = drive->mountPath();
    auto file = FileDescriptor::open(path + "/clip.mov", O_WRONLY | O_CREAT);

    EXPECT_TRUE(failedWith(rig.unmount(drive), Code::Unmount));
    EXPECT_FALSE(offMain([&] { return rig.manager.ejectDrivesAndRemoveMountsDirectory(); }));
    EXPECT_EQ(drive->state(), State::Mounted);
    ASSERT_TRUE(succeeded(file->close()));

    rig.library.setIndexDelay(kTape, sim::untilCleared);
    const auto late = awaitResult<void>([&](Completion<> done) {
        rig.manager.unmountDrive(drive, std::move(done));
        EXPECT_TRUE(waitUntil([&] { return !mountAt(path); }));
        Clock::advance(900s);
    });
    EXPECT_TRUE(failedWith(late, Code::Unmount));
    EXPECT_EQ(drive->state(), State::Unmounting);

    rig.library.clearFaults();
    EXPECT_TRUE(succeeded(rig.unmount(drive)));
}

/// With the override arguments of an ltfs that we hear, and of one that becomes a daemon.
class FailedIndexWrite : public TapeLife, public testing::WithParamInterface<const char*> {};

TEST_P(FailedIndexWrite, FailsEveryAttemptToUnmount)
{
    DriveRig rig(formattedTape());
    const auto drive = rig.drive();
    ASSERT_TRUE(
        succeeded(rig.mount(drive, {{kQVTLTOLTFSOverrideMountCommandArguments, GetParam()}})));
    writeFile(drive->mountPath() + "/clip.mov", "frames");
    rig.library.setIndexFails(kTape, true);

    EXPECT_TRUE(failedWith(rig.unmount(drive), Code::IndexNotWritten));
    EXPECT_EQ(drive->state(), State::NotMounted);
    EXPECT_TRUE(failedWith(rig.unmount(drive), Code::IndexNotWritten));
}

INSTANTIATE_TEST_SUITE_P(TapeLife, FailedIndexWrite, testing::Values("-f", "-o sync_type=unmount"),
                         [](const auto& info) { return info.index == 0 ? "Child" : "Daemon"; });

TEST_F(TapeLife, AKilledLTFSLeavesATapeThatARepairMends)
{
    int unmounts = 0;
    DriveRig rig(formattedTape());
    rig.manager.setDriveUnmountedBlock([&](const QVTLTODrivePtr&) { ++unmounts; });
    const auto drive = rig.mountedDrive();
    const std::string path = drive->mountPath();
    auto file = FileDescriptor::open(path + "/clip.mov", O_WRONLY | O_CREAT);

    rig.library.killTool();
    waitForState(drive, State::NotMounted);
    EXPECT_TRUE(failedWith(rig.unmount(drive), Code::IndexNotWritten));
    EXPECT_EQ(unmounts, 1);
    *file = {};
    EXPECT_TRUE(waitUntil([&] { return !mountAt(path); }));

    const NotificationSpy errors(kQVLNotificationLTFSCommandError);
    EXPECT_TRUE(failedWith(rig.mount(drive), Code::CommandFailed));
    EXPECT_THAT(rig.printedErrorCodes(), ElementsAre(11220, 11027, 14013));
    EXPECT_EQ(errors.received().at(0).drive, drive);

    EXPECT_TRUE(succeeded(rig.repair(drive)));
    EXPECT_TRUE(succeeded(rig.unmount(drive)));
    EXPECT_TRUE(succeeded(rig.mount(drive)));
}

TEST_F(TapeLife, AnUnmountFromOutsideEndsInNotMounted)
{
    auto description = formattedTape();
    description.cartridges[0].writeProtected = true;
    DriveRig rig(description);
    const auto drive = rig.mountedDrive();

    ASSERT_TRUE(succeeded(offMain([&] { return unmountFuseVolume(drive->mountPath()); })));
    waitForState(drive, State::NotMounted);
    EXPECT_TRUE(drive->writeProtect());
    EXPECT_FALSE(drive->isIndexed());

    rig.manager.updateDrive(drive, State::Mounted);
    EXPECT_EQ(drive->state(), State::NotMounted);
    EXPECT_TRUE(
        failedWith(offMain([&] { return rig.manager.synchronousIndexAndCatalogDrive(drive); }),
                   Code::IndexAndCatalog));
}

TEST_F(TapeLife, ADaemonIsFollowedThroughItsMountAndItsIndexWrite)
{
    DriveRig rig(formattedTape());
    const auto drive = rig.drive();
    EXPECT_TRUE(failedWith(
        rig.mount(drive, {{kQVTLTOLTFSOverrideMountCommandArguments, "-o ro,volname=x"}}),
        Code::CommandFailed));
    ASSERT_TRUE(succeeded(
        rig.mount(drive, {{kQVTLTOLTFSOverrideMountCommandArguments, "-o sync_type=unmount"}})));

    writeFile(drive->mountPath() + "/clip.mov", "frames");
    rig.library.setIndexDelay(kTape, 300ms);
    EXPECT_TRUE(succeeded(rig.unmount(drive)));
    EXPECT_EQ(rig.library.storedFiles(kTape).size(), 1u);

    // A volume that refuses to write an index because it is read-only has none to lose.
    ASSERT_TRUE(succeeded(rig.mount(drive, {{kQVTLTOLTFSOverrideMountCommandArguments, "-o ro"}})));
    EXPECT_TRUE(succeeded(rig.unmount(drive)));
}

TEST_F(TapeLife, AVolumeOutlivesOurProcessAndTheNextStartPutsItAway)
{
    SimulatedLibrary library(formattedTape());
    const OneShot<std::string> printed;
    auto earlierRun = std::make_unique<ChildProcess>(
        Command{places::programFolder() + "/mount-first-tape"},
        [printed](OutputChannel channel, std::string line) {
            if (channel == OutputChannel::standardOutput)
                printed.set(std::move(line));
        },
        nullptr);
    const std::string path = offMain([&] { return printed.waitFor(60s); }).value();
    earlierRun.reset(); // With SIGKILL.

    library.printLine(0, "LTFS11337I Said into a closed pipe");
    writeFile(path + "/clip.mov", "frames");
    {
        QVTLTODriveManager manager;
        manager.startMonitoring();
        const auto drive = waitForDrive(manager, library);
        waitForState(drive, State::Mounted);
        EXPECT_EQ(drive->indexCounter(), 1u);
        EXPECT_EQ(drive->name(), "Day 1");
    }

    library.setIndexDelay(kTape, 300ms);
    runOffMainThread(&QVTLTODriveManager::unmountVolumesInMountsDirectory);
    EXPECT_FALSE(mountAt(path));
    EXPECT_EQ(library.storedFiles(kTape).at("clip.mov"), "frames");
    EXPECT_TRUE(library.cartridge(kTape).consistent);
}

TEST_F(TapeLife, AFailedToolGivesAnErrorAndTheStateBack)
{
    DriveRig rig(blankTape());
    const auto drive = rig.drive();

    EXPECT_TRUE(failedWith(rig.mount(drive), Code::CommandFailed));
    EXPECT_THAT(rig.printedErrorCodes(), ElementsAre(kLTFSTapeNotFormattedCode, 14013));
    EXPECT_EQ(drive->state(), State::Unformatted);
    EXPECT_TRUE(failedWith(
        awaitResult<void>([&](Completion<> done) {
            rig.manager.renameDrive(drive, {{kQVTLTORenameArgumentNameKey, "X"}}, std::move(done));
        }),
        Code::Rename));

    rig.library.inject({.tool = sim::Tool::Format,
                        .line = "LTFS15012E Cannot format",
                        .exitStatus = 8,
                        .splitLine = true});
    EXPECT_TRUE(failedWith(rig.format(drive, "Day 1", "SIM001"), Code::CommandFailed));
    EXPECT_EQ(rig.printedErrorCodes().back(), 15012);
    EXPECT_EQ(drive->state(), State::Unformatted);

    ASSERT_TRUE(succeeded(rig.format(drive, "Day 1", "SIM001")));
    EXPECT_EQ(drive->state(), State::Formatting);
    rig.library.inject({.tool = sim::Tool::Mount, .exitStatus = 0});
    EXPECT_TRUE(failedWith(rig.mount(drive), Code::CommandFailed));
    EXPECT_EQ(drive->state(), State::NotMounted);

    rig.library.inject({.tool = sim::Tool::Check, .exitStatus = 4});
    EXPECT_TRUE(failedWith(rig.repair(drive), Code::FullRecover));
    rig.library.inject({.tool = sim::Tool::Mount, .exitStatus = 1, .count = 2});
    EXPECT_TRUE(failedWith(awaitResult<void>([&](Completion<> done) {
                               rig.manager.syncDrive(drive, {}, {}, std::move(done));
                           }),
                           Code::SyncType));
    EXPECT_TRUE(failedWith(awaitResult<void>([&](Completion<> done) {
                               rig.manager.enableEjectDrive(drive, {}, std::move(done));
                           }),
                           Code::EnableEject));

    const LogSpy log;
    ASSERT_TRUE(succeeded(removeRecursively(QVTLTODriveManager::mountsPath())));
    writeFile(QVTLTODriveManager::mountsPath());
    EXPECT_FALSE(rig.mount(drive));
    EXPECT_TRUE(log.contains("Can't create a temporary directory for drive IBM"));
}

TEST_F(TapeLife, AToolWaitsForThePollInFlightAndHasTheDriveToItself)
{
    DriveRig rig(formattedTape());
    const auto drive = rig.drive();
    rig.library.inject(
        sim::CommandFault{.opcode = sim::Opcode::ReadAttribute, .delay = sim::untilCleared});
    rig.library.clearTrace();
    ASSERT_TRUE(
        waitUntil([&] { return !rig.library.commands(sim::Opcode::ReadAttribute).empty(); }));

    const auto mounted = awaitResult<void>([&](Completion<> done) {
        rig.manager.mountDrive(drive, {}, {}, std::move(done));
        EXPECT_TRUE(failedWith(rig.repair(drive), Code::DriveBusy));
        EXPECT_THAT(rig.library.toolRuns(sim::Tool::Mount), IsEmpty());
        rig.library.clearFaults();
    });
    EXPECT_TRUE(succeeded(mounted));
    EXPECT_TRUE(failedWith(rig.format(drive, "New", "SIM001"), Code::StillMounted));
    // The index pass has the volume open, and is waited for.
    EXPECT_TRUE(succeeded(rig.unmount(drive)));
}

TEST_F(TapeLife, SettingTheSyncTypeMountsThisDrivesTape)
{
    DriveRig rig(formattedTape());
    const auto drive = rig.drive();
    EXPECT_TRUE(succeeded(awaitResult<void>([&](Completion<> done) {
        rig.manager.syncDrive(drive, {{kQVTLTOLTFSArgumentSyncTypeKey, 1}}, {}, std::move(done));
    })));
    waitForState(drive, State::Mounted);

    rig.library.killTool();
    waitForState(drive, State::NotMounted);
    EXPECT_TRUE(failedWith(rig.unmount(drive), Code::IndexNotWritten));
}

TEST_F(TapeLife, AnUnsupportedVolumeIsReportedAndUnmounted)
{
    DriveRig rig(formattedTape());
    rig.manager.setDriveTypeForTapeType([](int) { return DriveType::Unsupported; });
    const NotificationSpy errors(kQVTLTOKitDeviceErrorNotificationName);
    const auto drive = rig.drive();

    EXPECT_TRUE(succeeded(awaitResult<void>(
        [&](Completion<> done) { rig.manager.mountDrive(drive, {}, {}, std::move(done)); })));
    waitForState(drive, State::NotMounted);
    ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }));
    EXPECT_EQ(errors.received()[0].error->code, 101);
}

TEST_F(TapeLife, TheIndexCountsAndFiltersAndAFailedWalkLeavesTheCatalogAlone)
{
    DriveRig rig(formattedTape());
    SimulatedLibrary::Files files{{".Trash/old", ""}, {"%2E%2E/escaped", ""}};
    for (int i = 0; i < 1000; ++i)
        files["frame" + std::to_string(i)] = "x";
    rig.library.addFiles(kTape, files);
    rig.manager.setIsValidDriveIndexBlock(
        [](const std::string& path) { return !path.ends_with(".Trash"); });
    QVTLTODrivePtr announced;
    rig.manager.setDriveMountedBlock([&](const QVTLTODrivePtr& drive) { announced = drive; });

    const auto drive = rig.mountedDrive();
    EXPECT_TRUE(waitUntil([&] { return announced == drive; }));
    EXPECT_EQ(drive->indexCounter(), 1002u);
    EXPECT_EQ(drive->catalogCounterCoarse(), 1000u);
    EXPECT_EQ(rig.manager.candidateDrivesForTransferType(1).size(), 1u);
    EXPECT_FALSE(itemExists(QVLCatalogManager::catalogsRootPath() + "/escaped"));

    const auto tree = drive->rootFileItem();
    rig.library.inject(kTape, {.operation = sim::Operation::List, .count = sim::always});
    EXPECT_FALSE(offMain([&] { return rig.manager.synchronousIndexAndCatalogDrive(drive); }));
    EXPECT_EQ(drive->state(), State::Mounted);
    EXPECT_EQ(drive->rootFileItem(), tree);
    EXPECT_TRUE(itemExists(catalogOf(drive) + "/frame999"));

    rig.library.clearFaults();
    ASSERT_TRUE(succeeded(removeRecursively(catalogOf(drive))));
    writeFile(catalogOf(drive));
    EXPECT_FALSE(offMain([&] { return rig.manager.synchronousIndexAndCatalogDrive(drive); }));
}

TEST_F(TapeLife, EveryIndexPassLeavesWhatTheTapeHoldsUntilItsIndexIsLost)
{
    DriveRig rig(formattedTape());
    rig.library.addFiles(kTape, {{"Day/a.mov", "aaa"}});
    const auto drive = rig.mountedDrive();
    ASSERT_TRUE(waitUntil([&] { return drive->state() == State::Mounted && drive->isIndexed(); }));
    EXPECT_EQ(drive->lastIndexedContent(), (TapeContent{.files = 1, .bytes = 3}));

    // As after an archive into two folders, one of them new.
    const std::string day = drive->mountPath() + "/Day";
    writeFile(day + "/b.mov", "bb");
    writeFile(day + "/Reel/c.mov", "c");
    ASSERT_TRUE(succeeded(offMain([&] {
        return rig.manager.synchronousUpdateIndexAndCatalogDrive(drive, {day, day + "/Reel"});
    })));
    EXPECT_EQ(drive->lastIndexedContent(), (TapeContent{.files = 3, .bytes = 6}));

    rig.library.setIndexFails(kTape, true);
    EXPECT_TRUE(failedWith(rig.unmount(drive), Code::IndexNotWritten));
    EXPECT_EQ(drive->lastIndexedContent(), std::nullopt);
}

TEST_F(TapeLife, ARenameShowsInTheNextReportAndInTheCatalog)
{
    DriveRig rig(formattedTape());
    rig.library.addFiles(kTape, {{"clip.mov", "frames"}});
    const auto drive = rig.mountedDrive();
    const std::string before = catalogOf(drive);
    const auto rename = [&](const QString& name) {
        return awaitResult<void>([&](Completion<> done) {
            rig.manager.renameDrive(drive, {{kQVTLTORenameArgumentNameKey, name}}, std::move(done));
        });
    };

    EXPECT_TRUE(failedWith(rename("Café"), Code::StillMounted));
    ASSERT_TRUE(succeeded(rig.unmount(drive)));
    EXPECT_TRUE(failedWith(rename(""), Code::Rename));
    EXPECT_TRUE(succeeded(rename("Café")));
    EXPECT_TRUE(waitUntil([&] { return drive->name() == "Café"; }));
    EXPECT_TRUE(itemExists(catalogOf(drive) + "/clip.mov"));
    EXPECT_FALSE(itemExists(before));
}

TEST_F(TapeLife, ATapeWhoseMemoryHasNoNameIsNamedByItsVolume)
{
    constexpr int nameInMemory = 0x0803;
    DriveRig rig(sim::LibraryDescription{
        .drives = {{}},
        .cartridges = {{.barcode = kTape, .place = sim::onShelf(), .volumeName = "Day 1"}}});
    const auto drive = rig.drive();
    const auto mountWithNameInMemory = [&](const std::optional<QByteArray>& name) {
        if (name)
            rig.library.setAttribute(kTape, nameInMemory, *name);
        else
            rig.library.eraseAttribute(kTape, nameInMemory);
        rig.library.insert(kTape);
        waitForState(drive, State::NotMounted);
        EXPECT_TRUE(succeeded(rig.mount(drive)));
    };

    const LogSpy log;
    mountWithNameInMemory({});
    EXPECT_EQ(drive->name(), "Day 1");
    EXPECT_EQ(drive->volumeName(), "Day 1");
    EXPECT_EQ(drive->tapeInfo()[kQVTLTOTapeNameKey], "Day 1");
    EXPECT_TRUE(waitUntil([&] { return log.contains("holds no name"); }));
    ASSERT_TRUE(succeeded(rig.unmount(drive)));
    rig.library.remove(kTape);
    waitForState(drive, State::NotLoaded);

    mountWithNameInMemory("Rushes");
    EXPECT_EQ(drive->name(), "Rushes");
    EXPECT_TRUE(waitUntil(
        [&] { return log.contains(R"(names the tape "Rushes", and its volume "Day 1")"); }));
}

TEST_F(TapeLife, AClarivoTapeRegainsItsCalibrationEvenWhenTheStampFails)
{
    DriveRig rig(sim::LibraryDescription::singleDrive({.barcode = kTape, .clarivo = true}));
    const auto drive = rig.drive();
    ASSERT_TRUE(waitUntil([&] { return drive->clarivoCartridgeID().has_value(); }));
    const auto calibration = rig.library.attribute(kTape, 0x1602);
    ASSERT_TRUE(calibration);

    rig.library.failNextCommand(sim::drive(), sim::Opcode::WriteAttribute, {3, 0x0C00}, 4);
    EXPECT_FALSE(rig.format(drive, "Masters", "SIM001"));
    EXPECT_EQ(rig.library.attribute(kTape, 0x1602), calibration);

    const auto analyze = [&] {
        return offMain([&] { return rig.manager.synchronousAnalyzeClarivo(drive); });
    };
    EXPECT_TRUE(analyze().contains(kORVClarivoScore));
    rig.library.failNextCommand(sim::drive(), sim::Opcode::LogSense, {4, 0x4400}, sim::always);
    EXPECT_THAT(analyze().keys(), ElementsAre(kClarivoAnalysisErrorKey));
}

} // namespace
} // namespace orvane::test
