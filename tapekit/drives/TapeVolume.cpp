#include "tapekit/drives/TapeVolume.h"

#include "platform/Log.h"
#include "platform/MountTable.h"
#include "tapekit/base/DriveErrors.h"
#include "tapekit/ltfs/MountsDirectory.h"
#include "tapekit/ltfs/VolumeAttributes.h"

#include <sys/statvfs.h>

namespace orvane {
namespace {

using State = QVTLTODriveState;

constexpr auto kCheckInterval = 250ms;
constexpr auto kRetryInterval = 2s;

bool isInUse(State state)
{
    return state == State::Busy || state == State::Indexing || state == State::Cataloging
           || state == State::CreatingManifest;
}

bool isDead(const std::string& mountPoint)
{
    struct statvfs volume {};
    return ::statvfs(mountPoint.c_str(), &volume) < 0 && errno == ENOTCONN;
}

/// A tape that could never be written to has no index outstanding. After a write error LTFS
/// answers EROFS too, so that error alone says nothing.
bool secureIndex(const std::string& mountPoint, bool isWriteProtected)
{
    struct statvfs volume {};
    const bool isReadOnly =
        isWriteProtected
        || (::statvfs(mountPoint.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0);
    return isReadOnly || Directory::open(mountPoint).and_then(writeVolumeIndex).has_value();
}

} // namespace

TapeVolume::TapeVolume(QVTLTODrivePtr drive, std::shared_ptr<QVTLTOLTFS> server,
                       DriveControl& control, QVTLTOLTFS::Dispatch dispatch, Work onClosed)
    : m_drive(std::move(drive))
    , m_path(m_drive->mountPath())
    , m_volumeSerialNumber(m_drive->volumeSerialNumber())
    , m_control(control)
    , m_dispatch(std::move(dispatch))
    , m_onClosed(std::move(onClosed))
    , m_server(std::move(server))
    , m_foreignServer(m_path)
{
    if (m_server) {
        m_server->setExitBlock([this](bool success) { close(success); });
        return;
    }
    m_hasSeenForeignServer = m_foreignServer.isRunning();
    m_serverCheck = later(kCheckInterval, &TapeVolume::watchForeignServer);
}

bool TapeVolume::hasLeftDamageIn(const QVTLTODrive& drive) const
{
    const QString serial = drive.volumeSerialNumber();
    const bool isOtherTape =
        !serial.isEmpty() && !m_volumeSerialNumber.isEmpty() && serial != m_volumeSerialNumber;
    return m_hasLeftDamage && !isOtherTape;
}

void TapeVolume::unmount(Completion<> complete)
{
    m_waiting.push_back(std::move(complete));
    if (m_waiting.size() > 1)
        return;
    m_timeLimit = Clock::schedule(kIndexWriteLimit, m_dispatch, [this] {
        m_unmountTool.reset();
        if (mountAt(m_path))
            stayMounted();
        answer(failure(unmountDriveError()));
    });
    tryToUnmount();
}

void TapeVolume::abandon()
{
    m_isAbandoned = true;
    tryToUnmount();
}

void TapeVolume::disappeared()
{
    if (!isOpen())
        return;
    m_hasDisappeared = true;
    m_control.update(*m_drive, State::Unmounting);
}

void TapeVolume::watchForeignServer()
{
    // Of a process that we cannot see, only its volume tells.
    const bool hasEnded =
        m_hasSeenForeignServer ? !m_foreignServer.isRunning() : m_hasDisappeared || isDead(m_path);
    if (hasEnded)
        return close(!mountAt(m_path));
    m_serverCheck = later(kCheckInterval, &TapeVolume::watchForeignServer);
}

void TapeVolume::tryToUnmount()
{
    const bool isWanted = m_isAbandoned || !m_waiting.empty();
    if (!isWanted || !isOpen() || m_hasDisappeared || m_isRequestingIndex || m_unmountTool)
        return;

    const State state = m_drive->state();
    if (isInUse(state) || !m_control.update(*m_drive, state, State::Unmounting)) {
        m_nextTry = later(kCheckInterval, &TapeVolume::tryToUnmount);
        return;
    }
    if (isServerHeard())
        runUnmountTool();
    else
        requestIndex();
}

void TapeVolume::requestIndex()
{
    m_isRequestingIndex = true;
    runInBackground(
        [path = m_path, isWriteProtected = m_drive->writeProtect(), dispatch = m_dispatch,
         ended = m_lifetime.guard(std::bind_front(&TapeVolume::indexRequestEnded, this))] {
            dispatch(std::bind_front(ended, secureIndex(path, isWriteProtected)));
        });
}

void TapeVolume::indexRequestEnded(bool isWritten)
{
    m_isRequestingIndex = false;
    if (!isOpen() || m_hasDisappeared)
        return;
    // Past the time limit the volume has been in use again, and the index may be old already.
    if (m_drive->state() != State::Unmounting)
        return tryToUnmount();
    m_hasRequestedIndex = isWritten;
    runUnmountTool();
}

void TapeVolume::runUnmountTool()
{
    const auto log = [](const QVTLTOCommandOutputLine& line) {
        sendLogMessage(line.humanReadableDescription);
    };
    m_unmountTool = std::make_shared<QVTLTOLTFS>(
        LTFSCommandLine{.command = QVTLTODriveCommand::Unmount, .mountPoint = m_path}, m_drive,
        m_dispatch);
    m_unmountTool->launchWithOutput(log, [this](bool) { unmountToolEnded(); });
}

void TapeVolume::unmountToolEnded()
{
    m_unmountTool.reset();
    if (!mountAt(m_path))
        return disappeared();

    stayMounted();
    answer(failure(unmountDriveError()));
    if (m_isAbandoned)
        m_nextTry = later(kRetryInterval, &TapeVolume::tryToUnmount);
}

void TapeVolume::stayMounted()
{
    m_hasRequestedIndex = false;
    m_control.update(*m_drive, State::Unmounting, State::Mounted);
}

void TapeVolume::close(bool hasEndedWell)
{
    const bool wroteIndex =
        hasEndedWell && (isServerHeard() ? m_server->hasReportedUnmount() : m_hasRequestedIndex);
    m_isOpen = false;
    m_hasLeftDamage = !wroteIndex;
    m_hasLostItsDrive = !wroteIndex && (m_isAbandoned || !m_drive->isPluggedIn());
    m_unmountTool.reset();
    clearMountPoint();
    if (!wroteIndex) {
        sendLogMessage(QString("Drive Manager - LTFS of \"%1\" ended without unmounting properly")
                           .arg(m_drive->name()));
        m_drive->forgetIndexedContent();
    }

    {
        const auto locked = m_drive->lock();
        m_drive->unmounted();
        m_control.update(*m_drive, State::NotMounted);
    }
    m_onClosed();
    answer(wroteIndex ? Result<void>() : failure(indexNotWrittenError(m_hasLostItsDrive)));
}

void TapeVolume::clearMountPoint()
{
    // A killed ltfs leaves its mount behind, and open files pin even that.
    if (mountAt(m_path) && !unmountFuseVolume(m_path))
        m_nextTry = later(kRetryInterval, &TapeVolume::clearMountPoint);
    else
        removeMountDirectory(m_path);
}

void TapeVolume::answer(const Result<void>& result)
{
    m_timeLimit.cancel();
    for (const Completion<>& complete : std::exchange(m_waiting, {}))
        complete(result);
}

DelayedWork TapeVolume::later(Clock::Duration delay, void (TapeVolume::*step)())
{
    return Clock::schedule(delay, m_dispatch, [this, step] { (this->*step)(); });
}

} // namespace orvane
