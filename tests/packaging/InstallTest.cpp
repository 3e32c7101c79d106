#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/OneShot.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

bool isCatalogMounted()
{
    return std::ranges::any_of(mountTable(), [](const Mount& mount) {
        return isAtOrBelow(mount.mountPoint, places::runtimeFolder());
    });
}

TEST(Installation, RunsFromAnyFolderWithoutTheBuildAndAnswersALink)
{
    REQUIRE_FUSE();
    const TemporaryFolder prefix;
    const std::string build = parentPath(places::programFolder());
    const auto installed = runProcess(
        {.program = "cmake", .arguments = {"--install", build, "--prefix", prefix.path()}});
    ASSERT_TRUE(installed.value().exit.succeeded()) << installed->standardError;
    EXPECT_THAT(installed->standardOutput, Not(testing::ContainsRegex("orvane-sim|/ltfs")));
    for (const char* file :
         {"share/applications/orvane.desktop", "share/icons/hicolor/scalable/apps/orvane.svg",
          "share/orvane/help/archiving.html"})
        EXPECT_TRUE(itemExists(prefix / file)) << file;

    const std::string program = prefix / "bin/orvane";
    const OneShot<Result<ExitStatus>> ended;
    const ChildProcess running({.program = "env", .arguments = {"-C", "/", program}}, {}, ended);
    ASSERT_TRUE(waitUntil(isCatalogMounted)) << "The installed catalogfs did not start";
    EXPECT_THAT(readFile("/proc/" + std::to_string(running.processId()) + "/maps").value(),
                Not(HasSubstr(build)));

    ASSERT_TRUE(succeeded(runProcess(
        {.program = program, .arguments = {"orvane://gettapes?path=" + prefix / "tapes.json"}})));
    ASSERT_TRUE(waitUntil([&] { return itemExists(prefix / "tapes.json"); }));

    running.sendSignal(SIGTERM);
    EXPECT_TRUE(ended.wait()->value().succeeded());
}

} // namespace
} // namespace orvane::test
