#include "tests/support/Leftovers.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/mount.h>
#include <thread>

namespace orvane::test {

namespace {

std::vector<std::string> nulSeparated(const std::string& path)
{
    std::vector<std::string> words;
    const std::string content = readFile(path).value_or("");
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = std::min(content.find('\0', start), content.size());
        words.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

bool namesPathBelow(const std::vector<std::string>& words, const std::string& root)
{
    return std::ranges::any_of(words, [&](const std::string& word) {
        const std::size_t found = word.find(root);
        return found != std::string::npos && isAtOrBelow(word.substr(found), root);
    });
}

bool isAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

} // namespace

std::vector<std::string> mountsBelow(const std::string& root)
{
    std::vector<std::string> found;
    for (const Mount& mount : mountTable()) {
        if (isAtOrBelow(mount.mountPoint, root))
            found.push_back(mount.mountPoint);
    }
    std::ranges::reverse(found);
    return found;
}

std::vector<LeftoverProcess> processesOf(const std::string& ownerMark, const std::string& root,
                                         pid_t except)
{
    std::vector<LeftoverProcess> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (!std::ranges::all_of(name, ::isdigit))
            continue;
        const pid_t pid = std::stoi(name);
        if (pid == except || pid == ::getpid())
            continue;
        const auto environment = nulSeparated(entry.path() / "environ");
        const auto arguments = nulSeparated(entry.path() / "cmdline");
        if (arguments.empty())
            continue; // A zombie, or a kernel thread.
        const bool marked = std::ranges::find(environment, ownerMark) != environment.end();
        if (!marked && !namesPathBelow(arguments, root))
            continue;
        std::string commandLine;
        for (const std::string& argument : arguments)
            commandLine += (commandLine.empty() ? "" : " ") + argument;
        found.push_back({pid, commandLine});
    }
    return found;
}

void forceUnmount(const std::string& mountPoint)
{
    const auto helper = runProcess({.program = "fusermount3", .arguments = {"-uz", mountPoint}});
    if (helper && helper->exit.succeeded())
        return;
    ::umount2(mountPoint.c_str(), MNT_DETACH);
}

void endProcesses(const std::vector<LeftoverProcess>& processes)
{
    for (const LeftoverProcess& process : processes)
        ::kill(process.pid, SIGTERM);
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (const LeftoverProcess& process : processes) {
        while (isAlive(process.pid) && std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(process.pid, SIGKILL);
    }
}

} // namespace orvane::test
