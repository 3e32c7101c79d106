#pragma once

#include "platform/Queues.h"
#include "tapekit/ltfs/LTFSCommandLine.h"
#include "tapekit/ltfs/QVTLTOCommandOutputLine.h"

#include <memory>

namespace orvane {

class QVTLTODrive;

/// One run of an LTFS tool. It is owned through a shared_ptr, and is used and calls its blocks on
/// one queue, by default the main one. The tool outlives its runner, and is signalled only when
/// end() asks for it.
class QVTLTOLTFS : public std::enable_shared_from_this<QVTLTOLTFS> {
public:
    using Dispatch = std::function<void(Work)>;
    using LineBlock = std::function<void(const QVTLTOCommandOutputLine&)>;
    using ResultBlock = std::function<void(bool success)>;

    /// The drive, if there is one, is named in the notifications of errors.
    explicit QVTLTOLTFS(LTFSCommandLine commandLine, std::weak_ptr<QVTLTODrive> drive = {},
                        Dispatch dispatch = runOnMain);

    const LTFSCommandLine& commandLine() const { return m_commandLine; }
    QVTLTODriveCommand command() const { return m_commandLine.command; }
    QString description() const;
    /// The line read last.
    const QString& ltfsCommandOutput() const { return m_ltfsCommandOutput; }

    /// Whether ltfs has said that it mounted its volume. One that is told to be quiet never does.
    bool hasReportedMount() const { return m_hasReportedMount; }
    /// Whether it has said that it unmounted the volume, which it does once the index is written.
    bool hasReportedUnmount() const { return m_hasReportedUnmount; }

    /// Why the tool did not do its work, in its own words, when it said so in no error message:
    /// the last line that was not one of its messages, such as FUSE refusing an option, else its
    /// last warning. Empty when it said nothing of the kind.
    QString failureReason() const;

    /// The completion comes once, after the tool's last line. A mount succeeds only through
    /// completeWithSuccess(), when its volume appears; its lines go on after that.
    void launchWithOutput(LineBlock output, ResultBlock complete);
    void completeWithSuccess(bool success);
    bool isCompleted() const { return m_completed; }

    /// Hears how the process ends, even when the run has long been completed.
    void setExitBlock(ResultBlock block) { m_exitBlock = std::move(block); }

    /// Stops listening: no block is called from now on.
    void abort();

    /// Asks the tool's own process to end, with SIGTERM; the run then completes as it ends. A
    /// daemon that the tool has become runs on.
    void end() const;

private:
    /// A callback for any thread that calls `member` on our queue, while we live and listen.
    template <typename... Arguments>
    auto onQueue(void (QVTLTOLTFS::*member)(const Arguments&...));

    void receivedLine(const std::string& bytes);
    void taskDidTerminate(const Result<ExitStatus>& exit);
    void awaitDaemon();

    const LTFSCommandLine m_commandLine;
    const std::weak_ptr<QVTLTODrive> m_drive;
    const Dispatch m_dispatch;
    LineBlock m_outputProgress;
    ResultBlock m_outputComplete;
    ResultBlock m_exitBlock;
    QString m_ltfsCommandOutput;
    QString m_lastForeignLine;
    QString m_lastWarning;
    bool m_hasReportedMount = false;
    bool m_hasReportedUnmount = false;
    bool m_completed = false;
    bool m_aborted = false;
    DelayedWork m_daemonCheck;
    std::unique_ptr<ChildProcess> m_task;
};

} // namespace orvane
