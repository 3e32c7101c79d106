#include "platform/ChildProcess.h"

#include "platform/Files.h"
#include "platform/OneShot.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

Command script(const std::string& text)
{
    return {.program = "sh", .arguments = {"-c", text}};
}

std::string describe(const Result<ExitStatus>& exit)
{
    if (!exit)
        return "errno " + std::to_string(exit.error().code);
    return exit->signal ? "signal " + std::to_string(exit->signal)
                        : "exit " + std::to_string(exit->code);
}

TEST(ChildProcess, CompletesOnceAfterItsLastLine)
{
    const std::pair<Command, std::vector<std::string>> cases[] = {
        {{.program = "/no/such/tool"}, {"errno 2"}},
        {script("echo one; printf half; exit 3"), {"one", "half", "exit 3"}},
        {script("printf 'cut ' >&2; sleep 0.05; echo in two >&2"), {"cut in two", "exit 0"}},
        {script("printf 'a\\377b\\n\\n'"), {"a\377b", "", "exit 0"}},
        {script("echo last words; kill -9 $$"), {"last words", "signal 9"}},
        {script("printf 'cut \\377' >&2; kill -9 $$"), {"cut \377", "signal 9"}},
        {{.program = "/dev/null"}, {"errno 13"}},
        {script("exec >&- 2>&-; sleep 0.05"), {"exit 0"}},
        {{.program = "echo", .arguments = {"$HOME; `id`"}}, {"$HOME; `id`", "exit 0"}},
        {{.program = "env", .environment = {{"A=1"}}}, {"A=1", "exit 0"}},
    };
    for (const auto& [command, expected] : cases) {
        std::vector<std::string> events;
        {
            const OneShot<bool> done;
            const ChildProcess process(
                command, [&](OutputChannel, const std::string& line) { events.push_back(line); },
                [&](const Result<ExitStatus>& exit) {
                    events.push_back(describe(exit));
                    done.set(true);
                });
            done.wait();
        }
        EXPECT_EQ(events, expected);
    }
}

TEST(ChildProcess, KeepsAllOfALargeOutputOnBothPipes)
{
    const auto output = runProcess(script("seq 50000; seq 50000 >&2"));
    ASSERT_TRUE(succeeded(output));
    EXPECT_EQ(std::ranges::count(output->standardOutput, '\n'), 50000);
    EXPECT_EQ(output->standardError, output->standardOutput);
}

TEST(ChildProcess, EndsWithItsOwnerOrItsTimeLimit)
{
    std::string ending;
    {
        const ChildProcess process({.program = "sleep", .arguments = {"600"}}, {},
                                   [&](const auto& exit) { ending = describe(exit); });
    }
    EXPECT_EQ(ending, "signal 9");
    EXPECT_TRUE(
        runProcess({.program = "sleep", .arguments = {"600"}}, 10ms).error().isPosix(ETIMEDOUT));
}

TEST(ChildProcess, DetachedOneOutlivesItsOwner)
{
    const TemporaryFolder folder;
    Command command = script("cd $0; until [ -e go ]; do sleep 0.01; done; echo bye; touch done");
    command.arguments.push_back(folder.path());
    command.detached = true;
    {
        const ChildProcess process(command,
                                   [](OutputChannel, const std::string&) { ADD_FAILURE(); }, {});
        EXPECT_EQ(getsid(process.processId()), process.processId());
    }
    folder.write("go");
    EXPECT_TRUE(waitUntil([&] { return itemExists(folder / "done"); }));
}

} // namespace
} // namespace orvane::test
