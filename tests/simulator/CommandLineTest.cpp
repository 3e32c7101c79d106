#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/ScsiWire.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

ProcessOutput simulator(std::vector<std::string> arguments)
{
    return runProcess({.program = SimulatedLibrary::program(), .arguments = std::move(arguments)})
        .value();
}

TEST(SimulatorCommandLine, ControlsALibraryAtAPathTooLongForASocketAddress)
{
    const TemporaryFolder temporary;
    const std::string folder = temporary / std::string(150, 'x');
    ASSERT_TRUE(
        simulator({folder, "start", "owner=" + std::to_string(::getpid())}).exit.succeeded());
    EXPECT_THAT(simulator({folder, "start"}).standardError, HasSubstr("already"));
    EXPECT_TRUE(FileDescriptor(scsiwire::openNode(folder + "/dev/sg1")));

    EXPECT_TRUE(simulator({folder, "insert", "barcode=SIM008L8", "place=mail:1"}).exit.succeeded());
    EXPECT_THAT(simulator({folder, "status"}).standardOutput,
                HasSubstr(R"("SIM008L8": "mail:1:0")"));
    const std::pair<const char*, const char*> mistakes[] = {
        {"place=mail:1", "is taken"}, {"place=slot:1:8", "no slot"}, {"plaec=drive:1", "plaec="}};
    for (const auto& [argument, complaint] : mistakes)
        EXPECT_THAT(simulator({folder, "insert", "barcode=SIM002L8", argument}).standardError,
                    HasSubstr(complaint));

    EXPECT_TRUE(simulator({folder, "stop"}).exit.succeeded());
    EXPECT_FALSE(simulator({folder, "status"}).exit.succeeded());
}

TEST(SimulatorCommandLine, LeavesAFolderAloneThatIsNoLibrary)
{
    const TemporaryFolder folder;
    const std::string precious = folder.write("dev/notes.txt");
    EXPECT_FALSE(simulator({folder.path(), "start"}).exit.succeeded());
    EXPECT_TRUE(itemExists(precious));
}

TEST(SimulatorCommandLine, EndsWithItsOwnerAndLeavesNoMount)
{
    REQUIRE_FUSE();
    const TemporaryFolder temporary, living, dead;
    const std::string folder = temporary / "library";
    const ChildProcess owner(
        {.program = "sleep", .arguments = {"600"}}, [](auto...) {}, [](auto) {});
    simulator({folder, "start", "owner=" + std::to_string(owner.processId())});
    simulator({folder, "insert", "barcode=SIM002L8", "place=drive:1"});
    for (const auto& [mountPoint, node] : {std::pair(living.path(), "sg1"), {dead.path(), "sg2"}}) {
        ASSERT_TRUE(succeeded(
            runProcess({.program = folder + "/usr/local/orvane/bin/ltfs",
                        .arguments = {mountPoint, "-o", "devname=" + folder + "/dev/" + node}})));
        ASSERT_TRUE(mountAt(mountPoint));
        ASSERT_TRUE(succeeded(listDirectory(mountPoint)));
    }
    simulator({folder, "kill-tool", "drive=1"});

    owner.sendSignal(SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return !itemExists(folder + "/control"); }));
    EXPECT_FALSE(mountAt(living.path()));
    EXPECT_FALSE(mountAt(dead.path()));
}

TEST(SimulatorCommandLine, EndsWithAnOwnerThatWasKilledWhileStuckOnItsMount)
{
    REQUIRE_FUSE();
    const TemporaryFolder temporary, mountPoint;
    const std::string folder = temporary / "library";
    const std::string script = R"(
        "$0" "$1" start owner=$$ &&
        "$0" "$1" index-delay barcode=SIM001L8 delay=100000 &&
        "$1"/usr/local/orvane/bin/ltfs "$2" -o devname="$1"/dev/sg1,sync_type=close &&
        "$0" "$1" fail-operation barcode=SIM001L8 operation=close effect=none &&
        : > "$2"/clip)";
    const ChildProcess owner(
        {.program = "sh",
         .arguments = {"-c", script, SimulatedLibrary::program(), folder, mountPoint.path()}},
        [](auto...) {}, [](auto) {});
    ASSERT_TRUE(waitUntil([&] {
        return simulator({folder, "cartridge", "barcode=SIM001L8"})
                   .standardOutput.find(R"("faultsFired": 1)")
               != std::string::npos;
    }));

    owner.sendSignal(SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return !itemExists(folder + "/control"); }));
    EXPECT_FALSE(mountAt(mountPoint.path()));
}

} // namespace
} // namespace orvane::test
