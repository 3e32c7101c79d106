#pragma once

#include "tapekit/drives/DriveControl.h"
#include "tapekit/ltfs/LTFSProcess.h"
#include "tapekit/ltfs/QVTLTOLTFS.h"

namespace orvane {

/// One mount of a tape, from its appearance until its ltfs has ended. That process holds the tape's
/// index and writes it only after the unmount, so nothing but its end closes the volume. Owned by
/// DriveTools, on whose queue it lives.
///
/// An exit status of 0 does not prove the index, so ltfs must also have reported the unmount. One
/// that we cannot hear (a daemon, a leftover, a quiet one) is asked for the index beforehand.
class TapeVolume {
public:
    /// `server` is the run whose process serves the volume, or null when that is no child of ours.
    TapeVolume(QVTLTODrivePtr drive, std::shared_ptr<QVTLTOLTFS> server, DriveControl& control,
               QVTLTOLTFS::Dispatch dispatch, Work onClosed);

    bool isOpen() const { return m_isOpen; }

    /// Whether ltfs ended badly, and the tape that it served may still be the one in `drive`.
    bool hasLeftDamageIn(const QVTLTODrive& drive) const;
    /// Whether the drive went away before ltfs could write the index.
    bool hasLostItsDrive() const { return m_hasLostItsDrive; }
    void forgetDamage() { m_hasLeftDamage = false; }
    /// Stops trying to clear the mount point, which is about to be used again.
    void releaseMountPoint() { m_nextTry.cancel(); }

    /// Waits for a pass over the volume or a robot command first. Only while the volume is open.
    void unmount(Completion<> complete);
    /// For a drive that was unplugged: keeps unmounting until nobody has a file open any more.
    void abandon();
    /// The volume has left the mount table.
    void disappeared();

private:
    void watchForeignServer();
    bool isServerHeard() const { return m_server && m_server->hasReportedMount(); }
    void tryToUnmount();
    void requestIndex();
    void indexRequestEnded(bool isWritten);
    void runUnmountTool();
    void stayMounted();
    void unmountToolEnded();
    void close(bool hasEndedWell);
    void clearMountPoint();
    void answer(const Result<void>& result);
    DelayedWork later(Clock::Duration delay, void (TapeVolume::*step)());

    const QVTLTODrivePtr m_drive;
    const std::string m_path;
    const QString m_volumeSerialNumber;
    DriveControl& m_control;
    const QVTLTOLTFS::Dispatch m_dispatch;
    const Work m_onClosed;

    std::shared_ptr<QVTLTOLTFS> m_server;
    LTFSProcess m_foreignServer;
    bool m_hasSeenForeignServer = false;
    std::shared_ptr<QVTLTOLTFS> m_unmountTool;
    std::vector<Completion<>> m_waiting;
    bool m_isRequestingIndex = false;
    bool m_hasRequestedIndex = false; ///< With success, and nothing was written since.
    bool m_isAbandoned = false;
    bool m_hasDisappeared = false;
    bool m_isOpen = true;
    bool m_hasLeftDamage = false;
    bool m_hasLostItsDrive = false;

    DelayedWork m_serverCheck;
    DelayedWork m_nextTry;
    DelayedWork m_timeLimit;
    Lifetime m_lifetime;
};

} // namespace orvane
