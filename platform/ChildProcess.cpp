#include "platform/ChildProcess.h"

#include "platform/FileDescriptor.h"
#include "platform/OneShot.h"

#include <QStandardPaths>

#include <array>

#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane {

namespace {

/// One of the child's output pipes, cut into lines.
class LinePipe {
public:
    explicit LinePipe(OutputChannel channel)
        : m_channel(channel)
    {}

    /// Returns the child's end.
    Result<FileDescriptor> open()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) < 0)
            return posixFailure(errno);
        m_pipe = FileDescriptor(ends[0]);
        return FileDescriptor(ends[1]);
    }

    int descriptor() const { return m_pipe.get(); }

    /// Reads what the pipe holds now, and says whether that was anything.
    bool read(const ChildProcess::LineHandler& onLine)
    {
        int available = 0;
        if (!m_pipe || ::ioctl(m_pipe.get(), FIONREAD, &available) < 0 || available == 0)
            return false;
        std::string bytes(available, '\0');
        bytes.resize(m_pipe.read(std::as_writable_bytes(std::span(bytes))).value_or(0));

        for (const char byte : bytes) {
            if (byte == '\n')
                onLine(m_channel, std::exchange(m_partialLine, {}));
            else
                m_partialLine += byte;
        }
        return !bytes.empty();
    }

    void close(const ChildProcess::LineHandler& onLine)
    {
        m_pipe = {};
        if (!m_partialLine.empty())
            onLine(m_channel, std::exchange(m_partialLine, {}));
    }

private:
    OutputChannel m_channel;
    FileDescriptor m_pipe;
    std::string m_partialLine;
};

std::vector<char*> pointersTo(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

Result<pid_t> spawn(const Command& command, int standardOutput, int standardError)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, standardOutput, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, standardError, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    sigset_t all;
    sigset_t blocked;
    sigfillset(&all);
    sigemptyset(&blocked);
    if (command.detached)
        sigaddset(&blocked, SIGPIPE);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK
                                              | (command.detached ? POSIX_SPAWN_SETSID : 0));

    std::vector<std::string> words = command.arguments;
    words.insert(words.begin(), command.program);
    auto environment = command.environment.value_or(std::vector<std::string>());

    pid_t id = 0;
    const int error = ::posix_spawnp(
        &id, command.program.c_str(), &actions, &attributes, pointersTo(words).data(),
        command.environment ? pointersTo(environment).data() : environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return posixFailure(error, command.program);
    return id;
}

} // namespace

/// The process and its pipes; shared with the thread that follows them.
class ChildProcess::Run {
public:
    explicit Run(const Command& command) { m_id = start(command); }

    pid_t processId() const { return m_id.value_or(0); }
    bool isRunning() const { return m_isRunning; }

    void sendSignal(int signal) const
    {
        // Through the descriptor, which cannot come to mean another process as the number can.
        ::syscall(SYS_pidfd_send_signal, m_process.get(), signal, nullptr, 0);
    }

    Result<ExitStatus> follow(const LineHandler& onLine)
    {
        if (!m_id)
            return failure(m_id.error());

        // The end of the process decides, not that of its pipes: a daemon it left may hold those.
        for (bool hasEnded = false; !hasEnded;) {
            std::array<pollfd, 3> watched{{{m_pipes[0].descriptor(), POLLIN, 0},
                                           {m_pipes[1].descriptor(), POLLIN, 0},
                                           {m_process.get(), POLLIN, 0}}};
            ::poll(watched.data(), watched.size(), -1);
            hasEnded = watched.back().revents != 0;
            for (std::size_t i = 0; i < m_pipes.size(); ++i) {
                const bool hadBytes = m_pipes[i].read(onLine);
                if (hasEnded || (watched[i].revents != 0 && !hadBytes))
                    m_pipes[i].close(onLine);
            }
        }
        return reap(*m_id);
    }

private:
    Result<pid_t> start(const Command& command)
    {
        const auto output = m_pipes[0].open();
        const auto errors = m_pipes[1].open();
        if (!output || !errors)
            return failure(output ? errors.error() : output.error());

        const auto id = spawn(command, output->get(), errors->get());
        if (!id)
            return id;
        m_process = FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, *id, 0)));
        if (!m_process) {
            const int error = errno;
            ::kill(*id, SIGKILL);
            reap(*id);
            return posixFailure(error, command.program);
        }
        m_isRunning = true;
        return id;
    }

    ExitStatus reap(pid_t id)
    {
        int status = 0;
        const pid_t reaped = TEMP_FAILURE_RETRY(::waitpid(id, &status, 0));
        m_isRunning = false;
        if (reaped < 0)
            return {};
        if (WIFSIGNALED(status))
            return {.signal = WTERMSIG(status)};
        return {.code = WEXITSTATUS(status)};
    }

    std::array<LinePipe, 2> m_pipes{LinePipe(OutputChannel::standardOutput),
                                    LinePipe(OutputChannel::standardError)};
    FileDescriptor m_process;
    Result<pid_t> m_id;
    std::atomic<bool> m_isRunning = false;
};

ChildProcess::ChildProcess(const Command& command, LineHandler onLine,
                           Completion<ExitStatus> completion)
    : m_isDetached(command.detached)
    , m_run(std::make_shared<Run>(command))
{
    if (!onLine)
        onLine = [](OutputChannel, const std::string&) {};
    if (!completion)
        completion = [](const Result<ExitStatus>&) {};

    m_thread = std::thread([run = m_run, onLine = m_lifetime.guard(std::move(onLine)),
                            complete = m_lifetime.guard(std::move(completion))]() mutable {
        complete(run->follow(onLine));
    });
}

ChildProcess::~ChildProcess()
{
    if (!m_isDetached)
        sendSignal(SIGKILL);
    if ((m_isDetached && isRunning()) || m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

pid_t ChildProcess::processId() const
{
    return m_run->processId();
}

bool ChildProcess::isRunning() const
{
    return m_run->isRunning();
}

void ChildProcess::sendSignal(int signal) const
{
    m_run->sendSignal(signal);
}

Result<ProcessOutput> runProcess(const Command& command, Clock::Duration limit)
{
    ProcessOutput output;
    const auto collect = [&output](OutputChannel channel, const std::string& line) {
        const bool isError = channel == OutputChannel::standardError;
        (isError ? output.standardError : output.standardOutput) += line + '\n';
    };

    const OneShot<Result<ExitStatus>> ended;
    const ChildProcess process(command, collect, ended);
    const auto exit = ended.waitFor(limit);
    if (!exit)
        return posixFailure(ETIMEDOUT, command.program);
    if (!*exit)
        return failure(exit->error());
    output.exit = **exit;
    return output;
}

std::optional<std::string> findExecutable(const std::string& name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromStdString(name));
    return path.isEmpty() ? std::nullopt : std::optional(path.toStdString());
}

} // namespace orvane
