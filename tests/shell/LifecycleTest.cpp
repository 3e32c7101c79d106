#include "app/drives/base/DriveCommands.h"
#include "app/flows/QVLMainViewModel.h"
#include "app/shell/SingleInstance.h"
#include "app/widgets/QVIActionTextField.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/OneShot.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/windows/RunningApp.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane::test {
namespace {

constexpr auto kCartridge = "SIM001L8";

sim::LibraryDescription oneTape()
{
    return sim::LibraryDescription::singleDrive({.barcode = kCartridge, .volumeName = "Day 1"});
}

/// Tapes and the catalogue, which lie below the test's home.
auto ourMountCount()
{
    return std::ranges::count_if(mountTable(), [](const Mount& mount) {
        return isAtOrBelow(mount.mountPoint, parentPath(places::homeFolder()));
    });
}

TEST(Quit, IsRefusedDuringATransferUnlessForced)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    disk.write("card/a.mov", "first clip");
    disk.write("card/b.mov", randomBytes(40 << 20));
    RunningApp app(oneTape());
    app.library.failAfterWriting(kCartridge, 4 << 20, sim::Effect::Pause);
    app.archive({disk / "card"});
    waitFor("the copy to stall", [&] { return app.library.faultFired(kCartridge); });

    app.window()->close();
    EXPECT_TRUE(showsText("It is not possible to quit until they finish.", findAlert()));
    clickButton("OK");
    app.chooseMenuItem("Retrieve");
    app.chooseMenuItem("Force Quit Orvane");
    clickButton("Keep Waiting");
    EXPECT_TRUE(app.window()->isVisible());
    EXPECT_FALSE(app.delegate().isAppTerminating());
    EXPECT_EQ(find<QVLMainViewController>()->activeTab(), MainTab::archive);

    app.chooseMenuItem("Force Quit Orvane");
    clickButton("Force Quit");
    waitForText("Quitting Orvane...");
    app.library.clearFaults();
    waitFor("the end", [&] { return app.hasTerminated(); });

    EXPECT_EQ(ourMountCount(), 0);
    EXPECT_EQ(app.library.runningTools(), 0);
    EXPECT_EQ(app.library.storedFiles(kCartridge),
              (SimulatedLibrary::Files{{"card/a.mov", "first clip"}}));
    EXPECT_TRUE(app.library.cartridge(kCartridge).consistent);
}

/// Without the question of a quit, but with all else that a quit does.
TEST(Quit, AQuitCommandKeepsTheConsoleAndTheLogOfTheTransferThatItCancels)
{
    REQUIRE_FUSE();
    for (const char* const url : {"orvane://quit", "orvane://restart"}) {
        SCOPED_TRACE(url);
        const TemporaryFolder disk;
        disk.write("card/a.mov", "first clip");
        disk.write("card/b.mov", randomBytes(40 << 20));
        RunningApp app(oneTape());
        sendLogMessage(QString("Said before ") + url);
        app.library.failAfterWriting(kCartridge, 4 << 20, sim::Effect::Pause);
        app.archive({disk / "card"});
        waitFor("the copy to stall", [&] { return app.library.faultFired(kCartridge); });

        app.delegate().openURLs({url});
        waitForText("Quitting Orvane...");
        app.library.clearFaults();
        waitFor("the end", [&] { return app.hasTerminated(); });

        EXPECT_EQ(app.delegate().rebootOrvane(), std::string_view(url) == "orvane://restart");
        const std::string history =
            readFile(joinPath(places::dataFolder(), ".ConsoleHistory/Orvane Console Output.txt"))
                .value_or("");
        EXPECT_THAT(history, testing::HasSubstr(std::string("Said before ") + url));
        EXPECT_THAT(history, testing::HasSubstr("Session Quit"));
        const std::string logs = joinPath(places::dataFolder(), "Transfer Logs");
        const auto names = listDirectory(logs).value_or(std::vector<std::string>());
        ASSERT_EQ(names.size(), 1);
        EXPECT_THAT(readFile(joinPath(logs, names[0])).value_or(""),
                    testing::ContainsRegex("\nStatus: +Cancelled\n"));
        EXPECT_EQ(ourMountCount(), 0);
        EXPECT_TRUE(app.library.cartridge(kCartridge).consistent);
        ASSERT_TRUE(removeRecursively(logs));
    }
}

TEST(Quit, WhenIdleUnmountsEverythingAndRemembersTheTab)
{
    REQUIRE_FUSE();
    const DesktopSpy desktop;
    RunningApp app(oneTape());
    app.clickTab(MainTab::retrieve);
    app.mount();
    waitFor("the catalogue", [&] { return app.window()->mainViewModel().catalogIsReady(); });
    clickButton("catalogButton");
    waitFor("the file manager", [&] { return !desktop.opened().empty(); });
    EXPECT_TRUE(mountAt(desktop.opened().front()));
    EXPECT_EQ(ourMountCount(), 2);

    waitFor("the drive to be idle", [&] { return !app.delegate().isBusy(); });
    app.window()->close();
    waitFor("the end", [&] { return app.hasTerminated(); });
    EXPECT_EQ(ourMountCount(), 0);

    app.restart();
    EXPECT_EQ(find<QVLMainViewController>()->activeTab(), MainTab::retrieve);
}

TEST(Quit, StartsNoMountOnceItHasBegun)
{
    REQUIRE_FUSE();
    const LogSpy log;
    RunningApp app(oneTape());
    // As the quit begins, and when it has unmounted everything and is about to end.
    for (const auto moment : {&AppDelegate::terminationBegan, &AppDelegate::terminated}) {
        const QVTLTODrivePtr drive = app.drive();
        waitFor("the tape", [&] { return drive->state() == QVTLTODriveState::NotMounted; });
        std::optional<Result<void>> mounted;
        const auto connection = QObject::connect(&app.delegate(), moment, [&] {
            app.delegate().driveManager().mountDrive(
                drive, mountArgumentsForDrive(*drive), {},
                [&](const Result<void>& result) { mounted = result; });
        });
        app.window()->close();
        waitFor("the end", [&] { return app.hasTerminated() && mounted; });
        QObject::disconnect(connection);

        ASSERT_FALSE(*mounted);
        EXPECT_EQ(mounted->error().code, int(DriveErrorCode::Quitting));
        EXPECT_EQ(ourMountCount(), 0);
        EXPECT_EQ(app.library.runningTools(), 0);
        app.restart();
    }
    EXPECT_EQ(log.lines().filter("Drive Manager - Not starting Mount on \"").size(), 2);
}

/// Begins a mount that the simulator holds until its faults are cleared; `mounted` hears its end.
void beginHeldMount(RunningApp& app, std::optional<Result<void>>& mounted)
{
    const QVTLTODrivePtr drive = app.drive();
    waitFor("the tape", [&] { return drive->state() == QVTLTODriveState::NotMounted; });
    app.library.inject({.tool = sim::Tool::Mount, .delay = sim::untilCleared});
    app.delegate().driveManager().mountDrive(
        drive, mountArgumentsForDrive(*drive), {},
        [&mounted](const Result<void>& result) { mounted = result; });
    waitFor("ltfs", [&] { return app.library.runningTools() == 1; });
}

TEST(Quit, WaitsForAMountUnderWayAndUnmountsItsTapeToo)
{
    REQUIRE_FUSE();
    const LogSpy log;
    RunningApp app(oneTape());
    std::optional<Result<void>> mounted;
    beginHeldMount(app, mounted);

    app.delegate().quitImmediately();
    waitFor("the quit to wait for the mount",
            [&] { return log.contains("Drive Manager - Waiting for the mount of \""); });
    app.library.clearFaults();
    waitFor("the end", [&] { return app.hasTerminated(); });
    EXPECT_TRUE(mounted && *mounted);
    EXPECT_EQ(ourMountCount(), 0);
    EXPECT_EQ(app.library.runningTools(), 0);
    EXPECT_TRUE(app.library.cartridge(kCartridge).consistent);
}

/// A quit that is asked for waits for a mount for a while; one that is forced, not at all.
TEST(Quit, EndsTheLtfsOfAMountThatItWillNotWaitFor)
{
    REQUIRE_FUSE();
    for (const auto kind : {AppDelegate::QuitKind::asked, AppDelegate::QuitKind::forced}) {
        SCOPED_TRACE(kind == AppDelegate::QuitKind::forced ? "forced" : "asked");
        const LogSpy log;
        RunningApp app(oneTape());
        std::optional<Result<void>> mounted;
        beginHeldMount(app, mounted);

        const auto began = Clock::now();
        app.delegate().quitImmediately(kind);
        waitFor("the end", [&] { return app.hasTerminated(); });
        const auto waited = Clock::now() - began;

        const bool isForced = kind == AppDelegate::QuitKind::forced;
        EXPECT_EQ(log.contains("Drive Manager - Waiting for the mount of \""), !isForced);
        EXPECT_EQ(waited >= QVTLTODriveManager::kPatienceWithMountsAtQuit, !isForced);
        EXPECT_TRUE(log.contains(
            QString("Drive Manager - Ending the ltfs of the mount of \"%1\", "
                    "so that Orvane can quit: %2")
                .arg(app.drive()->name(),
                     isForced ? "Orvane was forced to quit" : "it did not end within 60 seconds")));
        ASSERT_TRUE(mounted);
        EXPECT_FALSE(*mounted);
        EXPECT_EQ(ourMountCount(), 0);
        EXPECT_EQ(app.library.runningTools(), 0);
        app.library.clearFaults();
    }
}

TEST(MainWindow, LeavingATabClearsItsPicksAndALostDriveBringsTheHint)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    RunningApp app(oneTape());
    EXPECT_FALSE(find("nextButton")->isEnabled());
    dropPaths({disk.write("clip.mov")});
    clickButton("nextButton");
    waitForText("Select a destination.");
    EXPECT_TRUE(findAll("addTransfersButton").isEmpty());

    app.clickTab(MainTab::retrieve);
    app.clickTab(MainTab::archive);
    EXPECT_TRUE(showsText("Drop the folder or drive you want to archive."));
    EXPECT_FALSE(find("nextButton")->isEnabled());

    app.library.unplugDrive();
    waitForText("Still can't find any LTO devices.");
    saveScreenshot(app.window(), "no-drive");
    click(find<QVIActionTextField>("loadingDescription"));
    saveScreenshot(findAlert(), "no-drive-hint");
    clickButton("Copy Command");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("lsscsi -g"));
    app.library.plugDrive();
    find<QVLMainViewController>();
}

TEST(Program, ASecondLaunchUnmountsNothing)
{
    REQUIRE_FUSE();
    RunningApp app(oneTape());
    SingleInstance instance;
    ASSERT_EQ(instance.claim({}), SingleInstance::Outcome::first);
    int launches = 0;
    QObject::connect(&instance, &SingleInstance::launched, [&] { ++launches; });
    app.clickTab(MainTab::retrieve);
    app.mount();

    runOffMainThread([] {
        EXPECT_TRUE(
            runProcess({.program = places::programFolder() + "/orvane"}).value().exit.succeeded());
    });
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(mountAt(app.drive()->mountPath()));
}

TEST(Program, LeavesNoCatalogueMountOnASignalOrAQuitCommand)
{
    REQUIRE_FUSE();
    const SimulatedLibrary library(oneTape());
    const std::string orvane = places::programFolder() + "/orvane";
    const std::vector<std::pair<std::string, std::function<void(const ChildProcess&)>>> endings{
        {"a signal", [](const ChildProcess& program) { program.sendSignal(SIGINT); }},
        // The command ends the program without the question of a quit, through its tear-down.
        {"orvane://quit",
         [&](const ChildProcess&) {
             EXPECT_TRUE(runProcess({.program = orvane, .arguments = {"orvane://quit"}})
                             .value()
                             .exit.succeeded());
         }},
    };
    for (const auto& [ending, end] : endings) {
        SCOPED_TRACE(ending);
        const OneShot<Result<ExitStatus>> ended;
        const ChildProcess program({.program = orvane}, {}, ended);
        ASSERT_TRUE(waitUntil([] { return ourMountCount() == 1; }))
            << "The catalogue did not mount";

        end(program);
        EXPECT_TRUE(ended.wait()->value().succeeded());
        EXPECT_EQ(ourMountCount(), 0);
    }
}

} // namespace
} // namespace orvane::test
