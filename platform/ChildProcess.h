#pragma once

#include "platform/Clock.h"
#include "platform/Error.h"

#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

/// What to run. There is no shell: the arguments arrive as they stand.
struct Command {
    std::string program; ///< A path, or a name to look for in our own PATH.
    std::vector<std::string> arguments;
    /// "NAME=value" entries that replace our environment; without them it is inherited.
    std::optional<std::vector<std::string>> environment;
    /// A detached process has a session of its own and takes no harm from a closed pipe: it
    /// outlives its ChildProcess, a Ctrl-C and a crash of ours.
    bool detached = false;
};

/// How a process ended.
struct ExitStatus {
    int code = -1;  ///< -1 when a signal ended it.
    int signal = 0; ///< 0 when it exited by itself.

    bool succeeded() const { return code == 0; }
};

enum class OutputChannel { standardOutput, standardError };

/// One run of another program; any thread may start it, and it needs no event loop.
///
/// The handlers run on a thread of the run's own (see bindToMain). Lines come whole, as bytes and
/// without their line feed. The completion comes exactly once, after the last line; its error
/// means that the program could not be started.
class ChildProcess {
public:
    using LineHandler = std::function<void(OutputChannel, std::string line)>;

    ChildProcess(const Command& command, LineHandler onLine, Completion<ExitStatus> completion);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Kills the process and waits for the completion. A detached one runs on, unheard.
    ~ChildProcess();

    /// 0 when the program could not be started.
    pid_t processId() const;
    bool isRunning() const;

    /// Does nothing once the process has ended.
    void sendSignal(int signal = SIGTERM) const;

private:
    class Run;

    Lifetime m_lifetime;
    bool m_isDetached;
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
};

struct ProcessOutput {
    ExitStatus exit;
    std::string standardOutput; ///< Each line ends in a line feed.
    std::string standardError;
};

/// Runs a program to its end, so not on the main thread. It is killed at `limit` (ETIMEDOUT).
Result<ProcessOutput> runProcess(const Command& command, Clock::Duration limit = 24h);

/// The path of the executable file `name` in PATH.
std::optional<std::string> findExecutable(const std::string& name);

} // namespace orvane
