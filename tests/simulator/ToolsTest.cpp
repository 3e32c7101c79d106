#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/Testing.h"

#include <QRegularExpression>
#include <fcntl.h>

#include <future>

namespace orvane::test {
namespace {

using namespace sim;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

class SimulatedTools : public testing::Test {
protected:
    /// The exit status, then the identifiers of the errors and warnings.
    QString run(const QString& tool, std::vector<std::string> arguments)
    {
        const ProcessOutput output = runProcess({.program = library.toolPath(tool).toStdString(),
                                                 .arguments = std::move(arguments),
                                                 .environment = {{"LANG=C.UTF-8"}}})
                                         .value();
        EXPECT_EQ(output.standardOutput, "");
        printed = output.standardError;

        const QRegularExpression problem(tool == "ltfs" ? "(?m)^[0-9a-f]+ LTFS(\\d+[EW]) "
                                                        : "(?m)^LTFS(\\d+[EW]) ");
        QString summary = QString::number(output.exit.code);
        for (const auto& match : problem.globalMatch(QString::fromStdString(printed)))
            summary += ' ' + match.captured(1);
        return summary;
    }

    QString runMount(const std::string& option = "sync_type=unmount")
    {
        return run("ltfs", {mountPoint.path(), "-o", "devname=" + node(), "-o", option, "-f"});
    }

    std::future<QString> startMount(const std::string& option = "sync_type=unmount")
    {
        auto outcome = std::async(std::launch::async, [this, option] { return runMount(option); });
        EXPECT_TRUE(waitUntil([&] { return !library.drive().mountPoint.isEmpty(); }));
        return outcome;
    }

    std::string node() const { return library.drive().node.toStdString(); }

    TemporaryFolder mountPoint;
    SimulatedLibrary library;
    std::string printed;
};

TEST_F(SimulatedTools, PrintTheirVersionAndListTheDrivesBackwards)
{
    EXPECT_EQ(run("ltfs", {"-V"}), "0");
    EXPECT_THAT(printed, testing::MatchesRegex("LTFS version 2.4.8.4 [^\n]*\n[^\n]*2.4.0\n"));

    EXPECT_EQ(run("ltfs", {"-o", "device_list"}), "1");
    EXPECT_THAT(printed,
                ContainsRegex("= 1013000002,.*\nDevice Name = " + node() + " .*= 1013000001,"));
}

TEST_F(SimulatedTools, EndAsTheRealOnesDoWhenTheyCannotWork)
{
    EXPECT_EQ(run("mkltfs", {"--device=0", "--force"}), "8 12012E 15009E");
    EXPECT_EQ(run("ltfsck", {"0"}), "8 12012E 16011E");
    EXPECT_EQ(run("ltfs", {mountPoint.path(), "-o", "devname=666"}), "1 12012E 10004E");
    EXPECT_EQ(run("mkltfs", {"--device=" + node()}), "8 30061E 15047E 15012E");
    for (const char* option : {"volname=Demo", "volicon=icon", "daemon_timeout=600"})
        EXPECT_EQ(runMount(option), "0 30061E 14123W");

    library.setWriteProtected("SIM001L8", true);
    EXPECT_EQ(run("mkltfs", {"--device=" + node(), "--force"}), "16 30061E 11095E 15012E");
    library.remove("SIM001L8");
    EXPECT_EQ(runMount(), "1 30061E 12016E 11006E 14013E");
    library.insert("SIM008L8");
    EXPECT_EQ(runMount(), "1 30061E 17168E 14013E");
}

TEST_F(SimulatedTools, FormatErasesFilesAndCalibrationAndLabelsTheCartridge)
{
    library.addFiles("SIM006L8", {{"old.mov", "old"}});
    library.remove("SIM001L8");
    library.insert("SIM006L8");
    EXPECT_EQ(library.attribute("SIM006L8", 0x1604).value().size(), 240);

    EXPECT_EQ(run("mkltfs",
                  {"--device=" + node(), "--force", "--tape-serial=ABC123", "--volume-name=Café"}),
              "0 30061E");
    EXPECT_THAT(library.storedFiles("SIM006L8"), ElementsAre());
    EXPECT_EQ(library.attribute("SIM006L8", 0x1604), std::nullopt);
    EXPECT_EQ(library.attribute("SIM006L8", 0x0803), QByteArray("Café").leftJustified(160, '\0'));
    EXPECT_EQ(library.attribute("SIM006L8", 0x0806), QByteArray("ABC123").leftJustified(32));
}

TEST_F(SimulatedTools, WriteTheIndexOnlyAfterTheUnmountHasReturned)
{
    REQUIRE_FUSE();
    auto ltfs = startMount("eject");
    EXPECT_EQ(mountAt(mountPoint.path()), (Mount{mountPoint.path(), "ltfs:" + node(), "fuse"}));
    {
        const auto file = FileDescriptor::open(mountPoint.write("clip.mov", "frames"), O_RDONLY);
        EXPECT_EQ(::fsync(file->get()), 0);
        EXPECT_FALSE(unmountFuseVolume(mountPoint.path()));
    }
    library.setIndexDelay("SIM001L8", untilCleared);
    EXPECT_TRUE(succeeded(unmountFuseVolume(mountPoint.path())));
    EXPECT_THAT(library.storedFiles("SIM001L8"), ElementsAre());
    EXPECT_NE(library.drive().toolPid, 0);

    library.clearFaults();
    EXPECT_EQ(ltfs.get(), "0 30061E");
    EXPECT_THAT(printed, HasSubstr("LTFS11034I"));
    EXPECT_EQ(library.storedFiles("SIM001L8"), (SimulatedLibrary::Files{{"clip.mov", "frames"}}));
    EXPECT_FALSE(library.drive().loaded);
}

TEST_F(SimulatedTools, AKilledMountLosesWhatNoIndexHoldsAndNeedsRepair)
{
    REQUIRE_FUSE();
    library.addFiles("SIM001L8", {{"old.mov", "old"}});
    auto ltfs = startMount();
    mountPoint.write("new.mov", "new");
    library.killTool();
    ltfs.wait();

    EXPECT_EQ(linkStatus(mountPoint.path()).error().code, ENOTCONN);
    EXPECT_TRUE(succeeded(unmountFuseVolume(mountPoint.path())));
    EXPECT_EQ(runMount(), "1 30061E 17037E 17016E 11220E 11027E 14013E");
    EXPECT_EQ(run("ltfsck", {node(), "-f"}), "1 30061E");
    EXPECT_EQ(run("ltfsck", {node(), "-f"}), "1 30061E");
    // What was written after the last index is kept, nameless, in a folder of its own.
    const auto stored = library.storedFiles("SIM001L8");
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at("old.mov"), "old");
    EXPECT_THAT(*stored.begin(), testing::Pair(testing::StartsWith("_ltfs_lostandfound/"), "new"));
    EXPECT_THAT(listDirectory(library.mount()).value(),
                ElementsAre("_ltfs_lostandfound", "old.mov"));
}

TEST_F(SimulatedTools, MountAsLTFSDoesAndRefuseTheNamesThatItRefuses)
{
    REQUIRE_FUSE();
    auto ltfs = startMount();
    const std::string mounts = readFile("/proc/self/mounts").value_or("");
    const std::string line = mounts.substr(mounts.find(' ' + mountPoint.path() + ' '));
    EXPECT_THAT(line.substr(0, line.find('\n')), HasSubstr(",default_permissions"));

    const std::string unitSeparator = "a\x1F";
    for (const auto& [name, error] : {std::pair<std::string, int>(unitSeparator + "b", EINVAL),
                                      {"a\uFFFE", EINVAL},
                                      {"a\uFFFF", EINVAL},
                                      {"a\x01\tb\x7F\r", 0},
                                      {"\uFEFFbom", 0}}) {
        const int file = ::open((mountPoint / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        EXPECT_EQ(file < 0 ? errno : 0, error) << name;
        if (file >= 0)
            ::close(file);
    }
    EXPECT_TRUE(succeeded(unmountFuseVolume(mountPoint.path())));
    EXPECT_EQ(ltfs.get(), "0 30061E");
}

TEST_F(SimulatedTools, FailWhenTheIndexCannotBeWritten)
{
    REQUIRE_FUSE();
    const std::function<void()> mishaps[] = {
        [&] { library.setIndexFails("SIM001L8", true); },
        [&] {
            library.unplugDrive();
            library.plugDrive();
            EXPECT_THROW(mountPoint.write("late.mov"), std::system_error);
        },
    };
    for (const auto& mishap : mishaps) {
        auto ltfs = startMount();
        mishap();
        EXPECT_TRUE(succeeded(unmountFuseVolume(mountPoint.path())));
        EXPECT_EQ(ltfs.get(), "0 30061E 11279E 11033E");
        EXPECT_FALSE(library.cartridge("SIM001L8").consistent);
        library.clearFaults();
        run("ltfsck", {node()});
    }
}

TEST_F(SimulatedTools, ActOutTheFaultsThatAreSetForThem)
{
    library.inject(ToolFault{.line = "LTFS12045E Bad \xff.", .exitStatus = 3, .splitLine = true});
    library.inject(ToolFault{.tool = Tool::Format, .exitStatus = 1});
    EXPECT_EQ(runMount(), "3 12045E");
    EXPECT_THAT(printed, testing::EndsWith(" LTFS12045E Bad \xff.\n"));
    EXPECT_EQ(run("mkltfs", {"--device=" + node(), "--force"}), "1");
    EXPECT_EQ(printed, "");

    library.inject(ToolFault{.tool = Tool::DeviceList, .delay = untilCleared});
    auto list = std::async(std::launch::async, [&] { return run("ltfs", {"-o", "device_list"}); });
    EXPECT_TRUE(waitUntil([&] { return library.runningTools() == 1; }));
    EXPECT_EQ(list.wait_for(100ms), std::future_status::timeout);
    library.clearFaults();
    list.wait();
    EXPECT_THAT(printed, HasSubstr("Device Name"));
}

} // namespace
} // namespace orvane::test
