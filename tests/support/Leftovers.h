#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// What a test program may leave behind when it ends badly: mounts below its temporary folder, and
// processes that carry its mark or work below that folder.

namespace orvane::test {

/// The environment variable that marks the processes a test program started, even those that
/// detached themselves. Tools that are given an environment of their own are found by their
/// command line instead.
inline constexpr const char* kTestOwnerVariable = "ORVANE_TEST_OWNER";

struct LeftoverProcess {
    pid_t pid = 0;
    std::string commandLine;
};

/// Mounts at or below `root`, deepest first.
std::vector<std::string> mountsBelow(const std::string& root);

/// Processes other than `except` whose environment holds `ownerMark` or whose command line
/// names a path at or below `root`.
std::vector<LeftoverProcess> processesOf(const std::string& ownerMark, const std::string& root,
                                         pid_t except);

/// Unmounts lazily, with fusermount3 or, where it is missing, the kernel's own call.
void forceUnmount(const std::string& mountPoint);

/// Terminates the processes, and kills those that are still there after two seconds.
void endProcesses(const std::vector<LeftoverProcess>& processes);

} // namespace orvane::test
