#include "tests/support/TestRunner.h"

#include "platform/Files.h"
#include "platform/Queues.h"
#include "tests/support/Leftovers.h"

#include <QCoreApplication>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace orvane::test {

namespace {

class FreshSurroundings : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_home.emplace(); }

    void OnTestEnd(const testing::TestInfo&) override
    {
        Clock::setRate(1);
        waitForBackgroundWork();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_home.reset();
    }

    std::optional<TestHome> m_home;
};

/// What this program leaves in the environment of everything that it starts. Made by one format:
/// GCC's optimiser takes a chain of appends here for an overflow.
std::string ownerMark()
{
    return fmt::format("{}={}", kTestOwnerVariable, ::getpid());
}

std::string makeRoot()
{
    std::string root = std::filesystem::temp_directory_path() / "orvane-test-XXXXXX";
    if (!::mkdtemp(root.data()))
        throw std::system_error(errno, std::generic_category(), root);
    return std::filesystem::canonical(root);
}

void report(const std::string& root, const std::vector<std::string>& mounts,
            const std::vector<LeftoverProcess>& processes)
{
    std::cerr << "Left behind below " << root << ":\n";
    for (const std::string& mount : mounts)
        std::cerr << "  mount " << mount << '\n';
    for (const LeftoverProcess& process : processes)
        std::cerr << "  process " << process.pid << ": " << process.commandLine << '\n';
}

/// Reads until the test program has exited, and returns the last byte that it wrote. It writes
/// 'c' once it has ended what it left.
char lastWordBeforeExit(int reading)
{
    char said = 0;
    for (;;) {
        char byte = 0;
        const ssize_t count = ::read(reading, &byte, 1);
        if (count == 1)
            said = byte;
        else if (count == 0 || errno != EINTR)
            return said;
    }
}

/// Waits in a process of its own, away from the test program's process tree, until the program
/// ends. Unless it said that it cleaned up after itself, the guard ends what it left.
[[noreturn]] void guard(int reading, const std::string& root, const std::string& mark)
{
    std::signal(SIGPIPE, SIG_IGN); // Whoever read our output may be gone.
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
        if (descriptor != reading)
            ::close(descriptor);
    }
    if (lastWordBeforeExit(reading) != 'c') {
        const auto mounts = mountsBelow(root);
        const auto processes = processesOf(mark, root, ::getpid());
        if (!mounts.empty() || !processes.empty())
            report(root, mounts, processes);
        endProcesses(processes);
        for (const std::string& mount : mounts)
            forceUnmount(mount);
    }
    if (mountsBelow(root).empty())
        std::ignore = removeRecursively(root); // ./check looks again for what is left
    ::_exit(0);
}

int startGuard(const std::string& root, const std::string& mark)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        if (::fork() != 0)
            ::_exit(0);
        guard(ends[0], root, mark);
    }
    ::close(ends[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return ends[1];
}

} // namespace

TestRunner::TestRunner(int& argc, char** argv)
    : m_root(makeRoot())
    , m_guard(startGuard(m_root, ownerMark()))
{
    qputenv("TMPDIR", m_root.c_str());
    qputenv(kTestOwnerVariable, std::to_string(::getpid()).c_str());
    m_home.emplace();
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSurroundings);
}

int TestRunner::run()
{
    const int status = RUN_ALL_TESTS();
    const bool clean = endLeftovers();
    const char cleanedUp = 'c';
    if (::write(m_guard, &cleanedUp, 1) < 0)
        std::cerr << "The guard of this test program could not be told that it is done\n";
    return clean ? status : 1;
}

bool TestRunner::endLeftovers() const
{
    const std::string mark = ownerMark();
    // A process that was told to end may still be on its way out, the more so on a busy machine.
    const auto patience = std::chrono::steady_clock::now() + 20s;
    auto mounts = mountsBelow(m_root);
    auto processes = processesOf(mark, m_root, 0);
    while ((!mounts.empty() || !processes.empty()) && std::chrono::steady_clock::now() < patience) {
        std::this_thread::sleep_for(50ms);
        mounts = mountsBelow(m_root);
        processes = processesOf(mark, m_root, 0);
    }
    if (!mounts.empty() || !processes.empty()) {
        report(m_root, mounts, processes);
        endProcesses(processes);
        for (const std::string& mount : mounts)
            forceUnmount(mount);
    }
    return mounts.empty() && processes.empty();
}

} // namespace orvane::test
