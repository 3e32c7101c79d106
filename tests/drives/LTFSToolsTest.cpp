// The tools' command lines, their output, where they are, and the device list.

#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/UserDefaults.h"
#include "tapekit/ltfs/LTFSBanner.h"
#include "tapekit/ltfs/LTFSDefaults.h"
#include "tapekit/ltfs/LTFSErrors.h"
#include "tapekit/ltfs/OrvaneLTFS.h"
#include "tapekit/ltfs/QVTLTFSRequest.h"
#include "tapekit/ltfs/QVTLTOPrerequisites.h"
#include "tests/drives/Tapes.h"

#include <sys/stat.h>

namespace orvane::test {
namespace {

using Verb = QVTLTODriveCommand;

void installTool(const std::string& path, const std::string& script = {})
{
    writeFile(path, "#!/bin/sh\n" + script);
    ::chmod(path.c_str(), 0755);
}

TEST(LTFSCommandLine, HasTheWordsThatTheToolsTake)
{
    const std::vector<std::tuple<Verb, QVariantMap, std::string>> cases{
        {Verb::Mount,
         {{kQVTLTOLTFSArgumentVolumeIconPathKey, "volicon=/i"},
          {kQVTLTOLTFSArgumentEnableEjectKey, true},
          {kQVTLTOLTFSArgumentSyncTypeKey, 2},
          {kQVTLTOLTFSArgumentSyncTimeKey, -1},
          {kQVTLTOLTFSArgumentVolumeNameKey, "A,ro"},
          {kQVTLTOLTFSArgumentDaemonTimeoutKey, 600}},
         "ltfs|/m|-o|devname=/dev/sg3|-o|eject|-o|sync_type=time@5|-f"},
        {Verb::Mount,
         {{kQVTLTOLTFSArgumentVolumeIconPathKey, ""}, {kQVTLTOLTFSArgumentEnableEjectKey, false}},
         "ltfs|/m|-o|devname=/dev/sg3|-f"},
        {Verb::Mount,
         {{kQVTLTOLTFSOverrideMountCommandArguments, "-o  ro -o volname=x"},
          {kQVTLTOLTFSArgumentEnableEjectKey, true}},
         "ltfs|/m|-o|devname=/dev/sg3|-o|ro"},
        {Verb::Format,
         {{kQVTLTOLTFSArgumentTapeBarcodeKey, "abc1234l5"},
          {kQVTLTOLTFSArgumentTapeNameKey, "Day 1"},
          {kQVTLTOLTFSFormatTypeKey, 1}},
         "mkltfs|--device=/dev/sg3|--force|--tape-serial=ABC123|--volume-name=Day 1"},
        {Verb::Format,
         {{kQVTLTOLTFSArgumentTapeNameKey, "Back/up"},
          {kQVTLTOLTFSFormatTypeKey, 2},
          {kQVTLTOLTFSUseCompressionKey, false}},
         "mkltfs|--device=/dev/sg3|--force|--rules=size=1M/name=metadata.xml|--no-compression"},
        {Verb::SetSyncType,
         {{kQVTLTOLTFSArgumentSyncTypeKey, 3}},
         "ltfs|/m|-o|devname=/dev/sg3|-o|sync_type=unmount"},
        {Verb::SetSyncType,
         {{kQVTLTOLTFSArgumentSyncTypeKey, 7}, {kQVTLTOLTFSArgumentSyncTimeKey, 10}},
         "ltfs|/m|-o|devname=/dev/sg3|-o|sync_type=time@10"},
        {Verb::EnableEject, {}, "ltfs|/m|-o|devname=/dev/sg3|-o|eject"},
        {Verb::Recover, {}, "ltfsck|/dev/sg3|-f"},
    };
    for (const auto& [verb, arguments, expected] : cases) {
        const auto task = LTFSCommandLine{verb, "/dev/sg3", "/m", arguments}.taskForCommand();
        std::string words = lastPathComponent(task->program);
        for (const std::string& word : task->arguments)
            words += '|' + word;
        EXPECT_EQ(words, expected);
        EXPECT_TRUE(task->detached);
    }
}

TEST(LTFSRunner, DeliversEveryLineBeforeItCompletesAndFailsWithoutAProgram)
{
    const auto run = [](Verb verb) {
        QStringList events;
        const auto runner = std::make_shared<QVTLTOLTFS>(LTFSCommandLine{verb});
        runner->launchWithOutput(
            [&](const auto& line) { events << line.printID + line.humanReadableDescription; },
            [&](bool success) { events << (success ? "succeeded" : "failed"); });
        EXPECT_TRUE(waitUntil([&] { return runner->isCompleted(); }));
        return events;
    };
    EXPECT_THAT(run(Verb::Unload), ElementsAre("failed"));
    EXPECT_THAT(run(Verb::Recover), ElementsAre("failed"));

    installTool(QVTLTOPrerequisites::ltfsckLaunchPath(),
                R"(printf '%s\n\nLTFS12016E \377' "$LANG$HOME"; exit 1)");
    EXPECT_THAT(run(Verb::Recover), ElementsAre("C.UTF-8", "12016E\uFFFD", "succeeded"));
}

TEST(LTFSOutput, IsParsedIntoMessages)
{
    using Line = QVTLTOCommandOutputLine;
    using Type = QVTLTOCommandOutputLineType;
    EXPECT_EQ(Line::fromLine("593c LTFS17168E Not formatted"),
              (Line{Type::Error, 0x593c, "17168E", "Not formatted"}));
    EXPECT_EQ(Line::fromLine("LTFS14123W Odd"), (Line{Type::Info, 0, "14123W", "Odd"}));
    EXPECT_EQ(Line::fromLine("see LTFS1E x"), (Line{Type::Info, 0, "", "see LTFS1E x"}));
    EXPECT_FALSE(Line::fromLine(""));

    const auto banner =
        *Line::fromLine("1 LTFS14000I LTFS starting, HPE StoreOpen version 3.4.2, log level 2");
    EXPECT_EQ(driverVendorFromLine(banner), "HP");
    EXPECT_EQ(driverVersionFromLine(banner), "3.4.2");
}

TEST(LTFSOutput, OnlyKnownErrorsBecomeErrors)
{
    const auto errorOf = [](const QString& id, const QString& attempt = "Mount") {
        return errorFromLine(*QVTLTOCommandOutputLine::fromLine("LTFS" + id + " text"), attempt);
    };
    for (const char* harmless : {"30061E", "17164E", "12016W"})
        EXPECT_FALSE(errorOf(harmless)) << harmless;

    EXPECT_EQ(errorOf("12016E"), (Error{kQVTLTOKitErrorDomainName, 12016, "Mount attempt failed",
                                        "The drive is empty.", "Please insert a tape."}));
    EXPECT_EQ(errorOf("14013E", "")->description, "Command attempt failed");
    EXPECT_EQ(errorOf("17168E")->description, "Tape not formatted");
    EXPECT_THAT(errorOf("11027E")->options, ElementsAre("Cancel", "Repair", "Contact Support..."));
    EXPECT_EQ(errorForCode(99999, ""),
              (Error{kQVTLTOKitErrorDomainName, 99999, "LTFS command attempt failed"}));
}

TEST(LTFSTools, AreTakenFromTheFirstFolderThatHasAllThree)
{
    const TemporaryFolder folder;
    for (const char* tool : {"partial/ltfs", "whole/ltfs", "whole/mkltfs", "whole/ltfsck"})
        installTool(folder / tool);
    qputenv("PATH", QByteArray::fromStdString(folder / "partial:.:" + folder / "whole/"));
    EXPECT_THAT(ltfsSearchFolders(LTFSSearch::everywhere),
                ElementsAre(places::inSysroot("usr/local/orvane/bin")));

    qputenv("ORVANE_SYSROOT", "/");
    EXPECT_THAT(ltfsSearchFolders(LTFSSearch::everywhere),
                ElementsAre("/usr/local/orvane/bin", folder / "partial", folder / "whole",
                            "/usr/local/bin"));
    UserDefaults::standard().setValue(kPreferVendorLTFSKey, true);
    EXPECT_EQ(QVTLTOPrerequisites::ltfsLaunchPath(), folder / "whole/ltfs");
}

TEST(OrvaneLTFS, SaysWhyItIsDisabledAndWhichVersionItIs)
{
    using enum OrvaneLTFS::DisabledReason;
    const auto reasonWithout = [](const std::string& missing) {
        return OrvaneLTFS(
                   UserDefaults::standard(),
                   [&](const std::string& path) { return lastPathComponent(path) != missing; })
            .disabledReason();
    };
    EXPECT_EQ(reasonWithout("nothing"), std::nullopt);
    EXPECT_EQ(reasonWithout("ltfsck"), ltfsckBinaryMissing);
    EXPECT_EQ(reasonWithout("fusermount3"), macFUSEFrameworkMissing);
    UserDefaults::standard().setValue(kPreferVendorLTFSKey, true);
    EXPECT_EQ(reasonWithout("ltfs"), optedOutByUser);

    EXPECT_EQ(OrvaneLTFS::version(), "Unknown");
    installTool(OrvaneLTFS::ltfsPath(),
                "echo 'LTFS version 2.4.5.1.' >&2; echo 'LTFS version 2.4.5.1.' >&2");
    expireLTFSBanners();
    EXPECT_EQ(OrvaneLTFS::version(), "2.4.5.1");
}

TEST(LTFSDefaults, RepairThemselves)
{
    UserDefaults& defaults = UserDefaults::standard();
    for (const QVariant& damaged : QVariantList{0, 100, -3, "much"}) {
        defaults.setValue(kQVTLTODefaultsReservedTapeIndexPercentage, damaged);
        EXPECT_EQ(reservedTapeIndexPercentage(), 5);
        EXPECT_EQ(defaults.doubleForKey(kQVTLTODefaultsReservedTapeIndexPercentage), 5);
    }
    defaults.setValue(kQVLDefaultsMountWithoutMAMAttributes, "perhaps");
    EXPECT_FALSE(mountWithoutMAMAttributes());

    setMountWithoutMAMAttributes(true);
    setReservedTapeIndexPercentage(99.5);
    setReservedTapeIndexPercentage(100);
    defaults.reload();
    EXPECT_TRUE(mountWithoutMAMAttributes());
    EXPECT_EQ(reservedTapeIndexPercentage(), 99.5);
}

class DeviceList : public testing::Test {
protected:
    DeviceList() { Clock::setRate(0); }

    void send()
    {
        request.sendDeviceListRequestWithCompletion(
            [this](const auto& listed) { devices = listed; }, [this] { ++failures; });
    }

    static void tick()
    {
        Clock::advance(kLTFSRequestRetryInterval);
        StateSpy::serveMainQueue();
    }

    void finishRun() const
    {
        EXPECT_TRUE(waitUntil([this] { return !request.isRunPending(); }));
    }

    SimulatedLibrary library{{.drives = {{}, {}}}};
    QVTLTFSRequest request;
    QList<QVariantMap> devices;
    int failures = 0;
};

TEST_F(DeviceList, IsAskedAgainUntilItListsADevice)
{
    library.inject({.tool = sim::Tool::DeviceList, .exitStatus = 1});
    send();
    request.sendDeviceListRequestWithCompletion([](const auto&) { ADD_FAILURE(); });
    finishRun();
    EXPECT_THAT(devices, IsEmpty());

    tick();
    finishRun();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0][kLTFSDeviceSerialNumberKey], library.drive(1).serial);
    tick();
    EXPECT_FALSE(request.isRunPending());
}

TEST_F(DeviceList, IsGivenUpAfterElevenRuns)
{
    const LogSpy log;
    library.inject({.tool = sim::Tool::DeviceList, .exitStatus = 1, .count = sim::always});
    send();
    for (int i = 0; i < 12; ++i) {
        finishRun();
        tick();
    }
    EXPECT_EQ(library.toolRuns(sim::Tool::DeviceList).size(), 11u);
    EXPECT_THAT(log.lines(), ElementsAre("Failed to find LTFS device_list after 10 tries"));

    library.clearFaults();
    library.inject(
        {.tool = sim::Tool::DeviceList, .delay = sim::untilCleared, .count = sim::always});
    send();
    for (int i = 0; i < 12; ++i)
        tick();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(waitUntil([this] { return library.toolRuns(sim::Tool::DeviceList).size() == 22; }));
}

} // namespace
} // namespace orvane::test
