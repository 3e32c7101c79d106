#include "tests/support/Leftovers.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "simulator/model/Refusal.h"
#include "tests/support/Testing.h"

#include <fmt/format.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace orvane::test {
namespace {

constexpr const char* roleVariable = "ORVANE_HARNESS_ROLE";
constexpr const char* testName = "Leftovers.AreEndedWhenTheTestProgramIsKilled";

std::string besideUs(const std::string& name)
{
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename(name);
}

/// The test program that dies in mid-test, with a mount and a process of its own. It leaves its
/// process number with the test that started it.
[[noreturn]] void dieLeavingAMountAndAProcess(const std::string& report)
{
    const std::string root = std::filesystem::temp_directory_path();
    sim::checked(createDirectories(root + "/source", 0700));
    sim::checked(createDirectories(root + "/mount", 0700));
    sim::checked(runProcess(
        {.program = besideUs("catalogfs"), .arguments = {root + "/source", root + "/mount"}}));
    sim::checked(runProcess({.program = "setsid", .arguments = {"-f", "sleep", "600"}}));
    writeFile(report, std::to_string(::getpid()) + "\n" + root);
    std::raise(SIGKILL);
    std::abort();
}

TEST(Leftovers, AreEndedWhenTheTestProgramIsKilled)
{
    if (qEnvironmentVariableIsSet(roleVariable))
        dieLeavingAMountAndAProcess(qEnvironmentVariable(roleVariable).toStdString());
    REQUIRE_FUSE();

    const std::string report = std::filesystem::temp_directory_path() / "dying";
    qputenv(roleVariable, report.c_str());
    const auto dying = runProcess({.program = besideUs("test_harness"),
                                   .arguments = {"--gtest_filter=" + std::string(testName)}});
    qunsetenv(roleVariable);
    ASSERT_TRUE(succeeded(dying));
    EXPECT_EQ(dying->exit.signal, SIGKILL) << dying->standardOutput << dying->standardError;

    const QStringList said = QString::fromStdString(readFile(report).value_or("")).split('\n');
    ASSERT_EQ(said.size(), 2);
    const std::string mark = fmt::format("{}={}", kTestOwnerVariable, said[0].toStdString());
    const std::string root = said[1].toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return mountsBelow(root).empty() && processesOf(mark, root, 0).empty() && !itemExists(root);
    })) << "still there: "
        << mountsBelow(root).size() << " mounts, " << processesOf(mark, root, 0).size()
        << " processes";
}

} // namespace
} // namespace orvane::test
