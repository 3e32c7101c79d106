#include "tapekit/ltfs/QVTLTOLTFS.h"

#include "platform/ChildProcess.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/Text.h"
#include "tapekit/ltfs/LTFSErrors.h"
#include "tapekit/ltfs/LTFSProcess.h"

#include <csignal>

namespace orvane {
namespace {

constexpr auto kDaemonCheckInterval = 250ms;
constexpr auto kVolumeMountedID = "11031I";
constexpr auto kVolumeUnmountedID = "11034I";

/// What ltfsck exits with when it leaves the volume consistent, repaired or not.
constexpr int kVolumeIsConsistent = 1;

bool endedWell(QVTLTODriveCommand command, const ExitStatus& exit)
{
    return exit.succeeded()
           || (command == QVTLTODriveCommand::Recover && exit.code == kVolumeIsConsistent);
}

} // namespace

QVTLTOLTFS::QVTLTOLTFS(LTFSCommandLine commandLine, std::weak_ptr<QVTLTODrive> drive,
                       Dispatch dispatch)
    : m_commandLine(std::move(commandLine))
    , m_drive(std::move(drive))
    , m_dispatch(std::move(dispatch))
{}

template <typename... Arguments>
auto QVTLTOLTFS::onQueue(void (QVTLTOLTFS::*member)(const Arguments&...))
{
    return
        [runner = weak_from_this(), dispatch = m_dispatch, member](const Arguments&... arguments) {
            dispatch([=] {
                if (const auto self = runner.lock(); self && !self->m_aborted)
                    ((*self).*member)(arguments...);
            });
        };
}

QString QVTLTOLTFS::description() const
{
    return "QVTLTOLTFS " + stringForDriveCommand(command());
}

void QVTLTOLTFS::launchWithOutput(LineBlock output, ResultBlock complete)
{
    m_outputProgress = std::move(output);
    m_outputComplete = std::move(complete);

    const std::optional<Command> task = m_commandLine.taskForCommand();
    if (!task)
        return completeWithSuccess(false);

    const auto onLine = [deliver = onQueue(&QVTLTOLTFS::receivedLine)](
                            OutputChannel, const std::string& line) { deliver(line); };
    m_task = std::make_unique<ChildProcess>(*task, onLine, onQueue(&QVTLTOLTFS::taskDidTerminate));
}

QString QVTLTOLTFS::failureReason() const
{
    return m_lastForeignLine.isEmpty() ? m_lastWarning : m_lastForeignLine;
}

void QVTLTOLTFS::completeWithSuccess(bool success)
{
    if (m_aborted)
        return;
    const auto keepAlive = shared_from_this();
    if (const ResultBlock complete = std::exchange(m_outputComplete, nullptr))
        complete(success);
    m_completed = true;
}

void QVTLTOLTFS::abort()
{
    m_aborted = true;
}

void QVTLTOLTFS::end() const
{
    if (m_task)
        m_task->sendSignal(SIGTERM);
}

void QVTLTOLTFS::receivedLine(const std::string& bytes)
{
    m_ltfsCommandOutput = toQString(bytes);
    const auto line = QVTLTOCommandOutputLine::fromLine(m_ltfsCommandOutput);
    if (!line)
        return;
    if (line->printID.isEmpty() && !line->humanReadableDescription.trimmed().isEmpty())
        m_lastForeignLine = line->humanReadableDescription.trimmed();
    else if (line->printID.endsWith('W'))
        m_lastWarning = line->humanReadableDescription.trimmed();
    m_hasReportedMount |= line->printID == kVolumeMountedID;
    m_hasReportedUnmount |= line->printID == kVolumeUnmountedID;
    if (line->isError())
        sendNotificationOnFatalErrorForLine(line->printID, m_drive.lock());
    if (m_outputProgress)
        m_outputProgress(*line);
}

void QVTLTOLTFS::taskDidTerminate(const Result<ExitStatus>& exit)
{
    if (!exit)
        sendLogMessage(
            QString("%1 couldn't start: %2").arg(description(), exit.error().toString()));

    const bool success = exit && endedWell(command(), *exit);
    if (command() != QVTLTODriveCommand::Mount)
        completeWithSuccess(success);
    else if (success && !m_commandLine.servesVolumeInForeground())
        awaitDaemon();
    else
        completeWithSuccess(false); // ltfs exits with 0 even when FUSE has refused the mount.

    if (m_exitBlock)
        m_exitBlock(success);
}

void QVTLTOLTFS::awaitDaemon()
{
    if (m_completed)
        return;
    if (!LTFSProcess(m_commandLine.mountPoint).isRunning() && !mountAt(m_commandLine.mountPoint))
        return completeWithSuccess(false);
    m_daemonCheck =
        Clock::schedule(kDaemonCheckInterval, m_dispatch, onQueue(&QVTLTOLTFS::awaitDaemon));
}

} // namespace orvane
