#pragma once

#include "platform/SerialQueue.h"
#include "tapekit/drives/TapeVolume.h"
#include "tapekit/ltfs/QVTLTOMountMonitor.h"

#include <map>

namespace orvane {

/// Each drive's mount point, in the mounts folder. For any thread.
std::string mountPathForDrive(const QVTLTODrive& drive);
/// Logs what went wrong.
Result<void> createMountDirectoryForDrive(const QVTLTODrive& drive);

/// Runs the LTFS tools for the drive manager and follows the volumes that they mount. Any thread
/// may call it. Tools, mounts and unmounts all meet on its one queue, where every callback runs
/// too.
class DriveTools {
public:
    struct Delegate {
        std::function<QVTLTODrivePtr(const std::string& mountPath)> driveForMountPath;
        std::function<DriveType(const QString& name, const std::string& mountPath)> typeOfVolume;
        /// The drive has its volume, and is Indexing unless that is of an unsupported type.
        QVTLTODrive::Block mounted;
        QVTLTODrive::Block unmounted;
        /// Asked on the queue as each tool is about to start. No tool starts once it says yes.
        std::function<bool()> isQuitting;
    };

    DriveTools(DriveControl& control, Delegate delegate);

    void startMonitoring();

    void launch(QVTLTODriveCommand command, const QVTLTODrivePtr& drive,
                const QVariantMap& arguments, QVTLTOLTFS::LineBlock output, Completion<> complete);
    void unmount(const QVTLTODrivePtr& drive, Completion<> complete);
    /// Completes when all have answered, with an error if one of them had one. A mount under way
    /// is waited for, so that its volume is unmounted too; after `patience` its ltfs is ended.
    void unmountAll(Clock::Duration patience, Completion<> complete);
    void driveRemoved(const QVTLTODrivePtr& drive);

private:
    /// A tool command from when it takes the drive until it completes.
    struct Job {
        QVTLTODrivePtr drive;
        LTFSCommandLine commandLine;
        QVTLTODriveState previousState;
        QVTLTOLTFS::LineBlock output;
        Completion<> complete;
        SCSIDeviceHold hold{};
        std::shared_ptr<QVTLTOLTFS> run{};
    };
    using JobPtr = std::shared_ptr<Job>;

    void start(const JobPtr& job);
    Result<void> prepare(Job& job);
    Result<void> prepareMountPoint(const QVTLTODrive& drive, const std::string& path);
    void finish(const JobPtr& job, const Result<void>& result);
    JobPtr mountJobAt(const std::string& path) const;
    JobPtr mountUnderWay() const;
    void unmountOpenVolumes(Completion<> complete);
    void endMountsUnderWay(const QString& why);

    void volumeMounted(const std::string& path);
    void volumeUnmounted(const std::string& path);
    TapeVolume* openVolumeOf(const QVTLTODrivePtr& drive) const;
    Result<void> unmountWithoutVolume(QVTLTODrive& drive);

    DriveControl& m_control;
    const Delegate m_delegate;
    SerialQueue m_queue{"drive tools"};
    QVTLTOLTFS::Dispatch m_dispatch;
    std::vector<JobPtr> m_commands;
    std::vector<Completion<>> m_unmountsAfterMounts;
    DelayedWork m_patienceWithMounts;
    /// The latest volume of each mount point, open or not.
    std::map<std::string, std::unique_ptr<TapeVolume>> m_volumes;
    std::unique_ptr<QVTLTOMountMonitor> m_mountMonitor;
    Lifetime m_lifetime;
};

} // namespace orvane
