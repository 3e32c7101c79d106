#include "app/base/AlertSheet.h"
#include "app/flows/QVLMainViewModel.h"
#include "app/shell/SingleInstance.h"
#include "engine/QVLTransferController.h"
#include "engine/record/TransferPreferences.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/OneShot.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Queues.h"
#include "platform/Text.h"
#include "tests/support/windows/RunningApp.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QScopeGuard>

#include <QScreen>
#include <QTest>

#include <iostream>
#include <random>
#include <regex>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace orvane::test {
namespace {

using Files = SimulatedLibrary::Files;

constexpr auto kFirst = "SIM001L8";
constexpr auto kSecond = "SIM002L8";

sim::LibraryDescription oneTape()
{
    return sim::LibraryDescription::singleDrive({.barcode = kFirst, .volumeName = "Day 1"});
}

sim::LibraryDescription twoTapes()
{
    return {.drives = {{}, {}},
            .cartridges = {{.barcode = kFirst, .place = sim::inDrive(0), .volumeName = "Day 1"},
                           {.barcode = kSecond, .place = sim::inDrive(1), .volumeName = "Day 2"}}};
}

std::string program()
{
    return places::programFolder() + "/orvane";
}

/// A second process, which has no display to connect to.
void launchWith(const std::vector<std::string>& urls)
{
    std::vector<std::string> arguments{"QT_QPA_PLATFORM=xcb", program()};
    arguments.insert(arguments.end(), urls.begin(), urls.end());
    runOffMainThread([&] {
        const auto run = runProcess({.program = "env", .arguments = arguments});
        EXPECT_TRUE(run.value().exit.succeeded()) << run->standardError;
    });
}

void launchWith(const std::string& url)
{
    launchWith(std::vector{url});
}

class URLTransfers : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        preferences::setEjectAfterArchive(preferences::kEjectNone);
    }

    void start(const sim::LibraryDescription& description, const Files& onFirstTape = {})
    {
        app.emplace(description);
        app->library.addFiles(kFirst, onFirstTape);
        app->clickTab(MainTab::retrieve);
    }

    /// Mounts the first tape, whose first pass then lasts until `gate` opens.
    void mountUntilIndexed(const OneShot<bool>& gate)
    {
        waitForState(app->drive(), QVTLTODriveState::NotMounted);
        app->delegate().driveManager().setIsValidDriveIndexBlock(
            [gate](const std::string&) { return *gate.wait(); });
        app->chooseTileItem("mountMenuItem");
        waitForState(app->drive(), QVTLTODriveState::Indexing);
    }

    /// Returns what the URL scheme logged about it.
    QStringList send(const std::string& command)
    {
        const LogSpy log;
        app->delegate().openURLs({QByteArray::fromStdString("orvane://" + command)});
        runOffMainThread([] { runOnMainAndWait([] {}); });
        return log.lines().filter("URL Scheme - ");
    }

    void expectRefusal(const std::string& command, const char* ending)
    {
        const std::size_t queued = transfers().size();
        const QStringList lines = send(command);
        ASSERT_EQ(lines.size(), 1) << command;
        EXPECT_THAT(lines.front().toStdString(), testing::EndsWith(ending));
        EXPECT_EQ(transfers().size(), queued) << command;
    }

    QVLMainViewModel& model() { return app->window()->mainViewModel(); }

    std::vector<std::shared_ptr<QVLTransferController>> transfers()
    {
        auto all = model().archiveFlow().transfersViewModel().transferControllers();
        std::ranges::copy(model().retrieveFlow().transfersViewModel().transferControllers(),
                          std::back_inserter(all));
        return all;
    }

    void expectSuccesses(std::size_t count)
    {
        waitFor("the transfers to be queued", [&] { return transfers().size() == count; });
        app->waitForTransfers();
        waitFor("the application to be idle", [&] {
            return !app->delegate().isBusy() && app->drive()->driveTransferType() == 0;
        });
        for (const auto& transfer : transfers())
            EXPECT_EQ(transfer->state(), QVLTransferState::Success)
                << transfer->detail().toStdString();
    }

    const TemporaryFolder disk;
    const TemporaryFolder restored;
    std::optional<RunningApp> app;
};

TEST_F(URLTransfers, ASecondProcessCarriesOddNamesThereAndBack)
{
    const std::string content = randomBytes(100'000);
    disk.write("a+b 50%/é%41 日.mov", content);
    disk.write("a+b 50%/other.mov");
    start(oneTape());
    app->mount();
    SingleInstance instance;
    ASSERT_EQ(instance.claim({}), SingleInstance::Outcome::first);
    QObject::connect(&instance, &SingleInstance::launched, &app->delegate(),
                     &AppDelegate::openURLs);
    const LogSpy log;

    launchWith("orvane://addarchive?sources="
               + disk / "a+b 50%/|/gone&destinationtape=Day%201&destinationfolder= /Año 1/ ");
    expectSuccesses(1);
    EXPECT_TRUE(log.contains("URL Scheme - Skipping a source that is not on disk: /gone"));
    EXPECT_TRUE(log.contains("Archive from: " + toQString(disk / "a+b 50% to tape Day 1/Año 1")));
    EXPECT_EQ(find<QVLMainViewController>()->activeTab(), MainTab::archive);
    EXPECT_EQ(model().archiveFlow().iterator(), FlowStep::transfers);

    launchWith(
        "orvane://addretrieve?sourcetape=Day 1&sources=gone|Año 1/a+b 50%2525/%C3%A9%252541 日.mov&destinationpath="
        + restored.path());
    expectSuccesses(2);
    EXPECT_TRUE(log.contains("URL Scheme - Skipping a source that is not on tape Day 1: gone"));
    EXPECT_THAT(listDirectory(restored.path()).value(), testing::ElementsAre("é%41 日.mov"));
    EXPECT_TRUE(readFile(restored / "é%41 日.mov") == content);
    EXPECT_EQ(find<QVLMainViewController>()->activeTab(), MainTab::retrieve);
    EXPECT_EQ(model().retrieveFlow().iterator(), FlowStep::transfers);

    launchWith("orvane://gettapes?path=" + disk / "tapes.json");
    waitFor("the tape list", [&] { return itemExists(disk / "tapes.json"); });
    EXPECT_THAT(readFile(disk / "tapes.json").value(),
                testing::HasSubstr(app->drive()->mountPath()));
    EXPECT_TRUE(mountAt(app->drive()->mountPath()));
}

TEST_F(URLTransfers, RefusalsQueueNothing)
{
    const std::string clip = disk.write("clip.mov");
    const std::string archive = "addarchive?sources=" + clip;
    const std::string retrieve = "addretrieve?sourcetape=Day 1&destinationpath=";
    start(oneTape(), {{"a.mov", "a"}});
    expectRefusal(archive, "no candidate drives were detected.");

    app->mount();
    expectRefusal(archive + "&destinationtape=day 1", "Eject tape Day 1, then mount day 1.");
    expectRefusal(archive + "&destinationfolder=../../x", "invalid query item destinationfolder");
    expectRefusal("addarchive?sources=/gone|/lost", "source files were found on disk.");
    expectRefusal(retrieve + "%20", "no Destination was provided.");
    expectRefusal(retrieve + clip, "clip.mov\" is not a valid folder on disk.");
    expectRefusal(retrieve + "~&sources=b.mov|../..", "cannot be found on tape Day 1.");
    app->drive()->setDriveTransferType(1);
    expectRefusal(retrieve + "~", "the target drive is archiving.");
    app->drive()->setDriveTransferType(2);
    expectRefusal(archive + "&destinationtape=Day 1", "the target drive is retrieving.");
    app->drive()->setDriveTransferType(0);

    EXPECT_TRUE(send("addretrieve?source=finder&sourcetape=Day 2 (SIM002)").isEmpty());
    AlertSheet* alert = findAlert("Cannot start Retrieve");
    EXPECT_TRUE(showsText("Eject tape Day 1, then mount Day 2.", alert));
    saveScreenshot(alert, "url-wrong-tape");
    clickButton("Cancel");

    app->library.unplugDrive();
    waitFor("the drive to go", [&] { return app->delegate().driveManager().drives().empty(); });
    expectRefusal(retrieve + "~", "Connect your hardware, then try again.");
}

TEST_F(URLTransfers, WithoutATapeNameEveryFreeTapeGetsACopy)
{
    start(twoTapes());
    app->mount(0);
    app->mount(1);
    send("addarchive?sources=" + disk.write("clip.mov", "frames"));
    expectSuccesses(2);
    for (const char* tape : {kFirst, kSecond})
        EXPECT_EQ(app->library.storedFiles(tape), (Files{{"clip.mov", "frames"}}));
}

TEST_F(URLTransfers, ARequestWaitsUntilItsTapeIsIndexed)
{
    start(oneTape(), {{"Rushes/a.mov", "a"}, {"b.mov", "b"}});
    const OneShot<bool> gate;
    const auto openGate = qScopeGuard([&] { gate.set(true); });
    mountUntilIndexed(gate);

    EXPECT_TRUE(send("addretrieve?sourcetape=Day 1&destinationpath=" + restored.path()).isEmpty());
    EXPECT_TRUE(transfers().empty());
    gate.set(true);
    expectSuccesses(1);
    EXPECT_EQ(readFile(restored / "Rushes/a.mov"), "a");
    EXPECT_EQ(readFile(restored / "b.mov"), "b");
}

TEST_F(URLTransfers, ARequestWaitsForItsTapeToMountAndElseSaysWhereItIs)
{
    const std::string archive = "addarchive?sources=" + disk.write("clip.mov", "frames");
    start(twoTapes());
    waitForState(app->drive(1), QVTLTODriveState::NotMounted);
    expectRefusal(archive + "&destinationtape=Elsewhere",
                  "archiving because tape Elsewhere is not mounted. Mount it, then try again.");
    app->mount(0);
    expectRefusal(archive + "&destinationtape=Day 2",
                  "archiving because tape Day 2 is in a drive but not mounted. Mount it, then try "
                  "again.");
    expectRefusal(archive + "&destinationtape=Elsewhere",
                  "the incorrect tape is mounted. Eject tape Day 1, then mount Elsewhere.");

    // Asked for while it is being mounted in the other drive, the tape is waited for.
    app->library.inject({.tool = sim::Tool::Mount,
                         .line = "LTFS11005I Mounting the volume.",
                         .delay = std::chrono::milliseconds(500)});
    app->chooseTileItem("mountMenuItem", 1);
    waitForState(app->drive(1), QVTLTODriveState::Mounting);
    EXPECT_TRUE(send(archive + "&destinationtape=Day 2").isEmpty());
    EXPECT_TRUE(transfers().empty());
    expectSuccesses(1);
    EXPECT_EQ(app->library.storedFiles(kSecond), (Files{{"clip.mov", "frames"}}));
}

TEST_F(URLTransfers, ARequestForADriveThatGoesWhileIndexingIsRefused)
{
    start(oneTape(), {{"b.mov", "b"}});
    const OneShot<bool> gate;
    const auto openGate = qScopeGuard([&] { gate.set(true); });
    mountUntilIndexed(gate);
    EXPECT_TRUE(send("addretrieve?sourcetape=Day 1&destinationpath=" + restored.path()).isEmpty());

    const LogSpy log;
    app->library.unplugDrive();
    waitFor("the drive to go", [&] { return app->delegate().driveManager().drives().empty(); });
    waitFor("the refusal", [&] { return !log.lines().filter("URL Scheme - ").isEmpty(); });
    EXPECT_THAT(log.lines().filter("URL Scheme - ").join('\n').toStdString(),
                testing::EndsWith("Connect your hardware, then try again."));
    EXPECT_TRUE(transfers().empty());
}

TEST_F(URLTransfers, AFileManagersRetrieveLeadsToTheDestinationStep)
{
    start(oneTape(), {{"a.mov", "a"}, {"b.mov", "b"}});
    app->mount();
    app->clickTab(MainTab::archive);
    model().archiveFlow().drivesViewModel().selectDrive(app->drive());

    send("addretrieve?source=finder&sourcetape=Day 1 (SIM001)&sources=b.mov");
    EXPECT_TRUE(transfers().empty());
    waitForText("Select a destination.");
    model().retrieveFlow().foldersViewModel().addFolderWithPaths({restored.path()});
    clickButton("addTransfersButton");
    expectSuccesses(1);
    EXPECT_THAT(listDirectory(restored.path()).value(), testing::ElementsAre("b.mov"));
}

TEST_F(URLTransfers, TicksLeftByARetrieveAreNoDestination)
{
    start(oneTape(), {{"Rushes/a.mov", "a"}, {"Rushes/b.mov", "b"}});
    app->mount();
    send("addretrieve?sourcetape=Day 1&sources=Rushes/a.mov&destinationpath=" + restored.path());
    expectSuccesses(1);

    // Past the tabs, whose change would clear the ticks.
    QVLArchiveFlowViewModel& flow = model().archiveFlow();
    flow.foldersViewModel().addFolderWithPaths({disk.write("c.mov", "c")});
    flow.drivesViewModel().selectDrive(app->drive());
    flow.actionButtonPressed();
    expectSuccesses(2);
    EXPECT_EQ(app->library.storedFiles(kFirst),
              (Files{{"Rushes/a.mov", "a"}, {"Rushes/b.mov", "b"}, {"c.mov", "c"}}));
}

TEST_F(URLTransfers, QuitInMidTransferLeavesATapeOnWhichTheArchiveCanBeRepeated)
{
    const Files files{{"card/a.mov", "first clip"}, {"card/b.mov", randomBytes(40 << 20)}};
    for (const auto& [path, content] : files)
        disk.write(path, content);
    start(oneTape());
    app->mount();
    app->library.setSpeedLimit(kFirst, 8 << 20);
    app->library.failAfterWriting(kFirst, 1 << 20, sim::Effect::None);
    send("addarchive?sources=" + disk / "card");
    waitFor("the copy to be under way", [&] { return app->library.faultFired(kFirst); });

    send("quit");
    // It cancels the archive, which unmounts the tape and writes its log, before it ends.
    waitFor("the end", [&] { return app->hasTerminated(); });
    app->restart();
    app->library.clearFaults();
    app->clickTab(MainTab::retrieve);
    app->mount();
    EXPECT_TRUE(app->library.storedFiles(kFirst) == (Files{{"card/a.mov", "first clip"}}));

    send("addarchive?sources=" + disk / "card");
    expectSuccesses(1);
    // The copy that the quit left unverified is no duplicate: it is set aside, and copied again.
    Files stored = app->library.storedFiles(kFirst);
    const auto setAside = std::ranges::find_if(stored, [](const auto& file) {
        return std::regex_match(file.first, std::regex("card/a-[0-9]{14}\\.mov"));
    });
    ASSERT_NE(setAside, stored.end());
    EXPECT_EQ(setAside->second, "first clip");
    stored.erase(setAside);
    EXPECT_TRUE(stored == files);
}

TEST_F(URLTransfers, AMalformedBatchWritesNothingHereAndHoldsUpNothing)
{
    const TemporaryFolder here;
    const std::string earlier = resolvedPath(".").value();
    ASSERT_EQ(::chdir(here.path().c_str()), 0);
    const auto goBack = qScopeGuard([&] { EXPECT_EQ(::chdir(earlier.c_str()), 0); });
    start(sim::LibraryDescription::singleDrive({.barcode = kFirst, .volumeName = "Demo"}),
          {{"a.mov", "a"}});
    app->mount();
    SingleInstance instance;
    ASSERT_EQ(instance.claim({}), SingleInstance::Outcome::first);
    QObject::connect(&instance, &SingleInstance::launched, &app->delegate(),
                     &AppDelegate::openURLs);
    const LogSpy log;

    // What a sender that does not know our working folder might write, and a check for updates
    // asked for again and again.
    const std::vector<std::string> commands{"addarchive", "addretrieve", "gettapes", "UPDATE"};
    const std::vector<std::string> items{"sources=Demo",
                                         "sources=../../x",
                                         "sources=~nobody/x",
                                         "source=finder",
                                         "destinationtape=Demo",
                                         "sourcetape=Demo",
                                         "sourcetape=Demo (AB12C3)",
                                         "destinationpath=Demo",
                                         "destinationpath=../..",
                                         "path=Demo",
                                         "path=./x.json"};
    std::vector<std::string> batch{"orvane://gettapes?path=Demo",
                                   "orvane://addarchive?sources=Demo&destinationtape=Demo"};
    std::mt19937 random(5);
    while (batch.size() < 400) {
        std::string url = "orvane://" + commands[random() % commands.size()] + "?";
        for (auto count = random() % 5; count > 0; --count)
            url += items[random() % items.size()] + "&";
        batch.push_back(url);
    }
    batch.push_back("orvane://gettapes?path=" + disk / "last.json");
    launchWith(batch);
    waitFor("the last of the batch", [&] { return itemExists(disk / "last.json"); });
    runOffMainThread([] { runOnMainAndWait([] {}); });

    EXPECT_EQ(listDirectory(here.path()).value(), std::vector<std::string>());
    EXPECT_TRUE(transfers().empty());
    EXPECT_TRUE(log.contains("gettapes failed: invalid query item path: Demo is not a full path; "
                             "give it in full, from / or ~/"));
    EXPECT_TRUE(log.contains("addarchive failed: invalid query item sources: ../../x is not a "
                             "full path"));
    // Those that wait their turn as well as those on screen.
    QStringList alerts;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (const auto* alert = qobject_cast<AlertSheet*>(widget))
            alerts << alert->alert().messageText + ": " + alert->alert().informativeText;
    }
    EXPECT_EQ(alerts.size(), QSet(alerts.begin(), alerts.end()).size())
        << alerts.join('\n').toStdString();
    EXPECT_EQ(alerts.filter("could not check for updates").size(), 1);

    // Each alert is read once, and then the window is the user's again.
    while (!findAll<AlertSheet>().isEmpty())
        clickButton(findAll<AlertSheet>().first()->alert().buttons.first(),
                    findAll<AlertSheet>().first());
    app->archive({disk.write("Card/clip.mov", "frames")});
    expectSuccesses(1);
    EXPECT_EQ(app->library.storedFiles(kFirst), (Files{{"a.mov", "a"}, {"clip.mov", "frames"}}));
}

/// The process that takes URLs now, or 0.
pid_t runningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(
        toQString(readFile(places::dataFolder() + "/.instance.lock").value_or("")));
    ucred peer{};
    socklen_t size = sizeof peer;
    if (socket.waitForConnected())
        ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size);
    return peer.pid;
}

TEST(Launch, HandlesItsOwnURLsAndComesBackAfterARestart)
{
    REQUIRE_FUSE();
    const TemporaryFolder folder;
    const OneShot<Result<ExitStatus>> ended;
    const ChildProcess first(
        {.program = program(),
         .arguments = {"-qwindowtitle", "Tapes", "orvane://gettapes?path=" + folder / "first"}},
        {}, ended);
    waitFor("the launch URL's list", [&] { return itemExists(folder / "first"); });

    launchWith("orvane://restart");
    EXPECT_TRUE(ended.wait()->value().succeeded());
    pid_t second = 0;
    waitFor("the new instance", [&] { return (second = runningInstance()) != 0; });
    const auto endSecond = qScopeGuard([&] {
        ::kill(second, SIGTERM);
        EXPECT_TRUE(
            waitUntil([&] { return !readLink("/proc/" + std::to_string(second) + "/exe"); }));
    });

    launchWith("orvane://gettapes?path=" + folder / "second");
    waitFor("the new instance's list", [&] { return itemExists(folder / "second"); });
    EXPECT_EQ(runningInstance(), second);
}

TEST(Launch, TakesNoURLsFromAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Only root can become another user";
    SingleInstance instance;
    ASSERT_EQ(instance.claim({}), SingleInstance::Outcome::first);
    QByteArrayList received;
    QObject::connect(&instance, &SingleInstance::launched,
                     [&](const QByteArrayList& urls) { received += urls; });

    // Opened up, so that only the question who is calling keeps the stranger out.
    const std::string socketPath = readFile(places::dataFolder() + "/.instance.lock").value();
    const std::string folder = parentPath(socketPath);
    ASSERT_EQ(::chmod(folder.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(socketPath.c_str(), 0666), 0);
    const auto closeUp = qScopeGuard([&] { ::chmod(folder.c_str(), 0700); });

    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << QByteArrayList{"orvane://quit"};
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string name = lastPathComponent(socketPath);
    name.copy(address.sun_path, sizeof address.sun_path - 1);

    enum Exit { refused, accepted, unreachable, stillRoot };
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        constexpr uid_t nobody = 65534;
        if (::chdir(folder.c_str()) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(stillRoot);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(unreachable);
        char reply = 0;
        const bool isAccepted = ::write(socket, message.data(), message.size()) == message.size()
                                && ::read(socket, &reply, 1) == 1 && reply == '+';
        ::_exit(isAccepted ? accepted : refused);
    }
    int status = -1;
    waitFor("the stranger to give up", [&] { return ::waitpid(stranger, &status, WNOHANG) != 0; });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == refused) << status;
    EXPECT_TRUE(received.isEmpty());

    // The owner still gets through.
    runOffMainThread([] { EXPECT_TRUE(SingleInstance::handOver({"orvane://open"})); });
    EXPECT_EQ(received, QByteArrayList{"orvane://open"});
}

} // namespace
} // namespace orvane::test
