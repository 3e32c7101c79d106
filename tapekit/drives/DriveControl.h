#pragma once

#include "tapekit/drives/QVTLTODrive.h"
#include "tapekit/scsi/SCSILibDeviceController.h"

namespace orvane {

/// The manager's hold on the devices: it owns the SCSI controller, changes the drives' states and
/// keeps their polling in step. Started and destroyed on the main thread, used on any.
class DriveControl {
public:
    using State = QVTLTODriveState;

    void start(SCSILibDeviceController::DeviceInfoReceived onReport);

    /// False for an unplugged drive, whose identifier may have passed to its replugged self.
    bool canReach(const QVTLTODrive& drive) const { return m_controller && drive.isPluggedIn(); }
    /// Only after start().
    SCSILibDeviceController& controller() { return *m_controller; }

    void update(QVTLTODrive& drive, State state);
    /// Changes the state only if it still is `from`, and says whether it was.
    bool update(QVTLTODrive& drive, State from, State to);

    /// Takes the drive for one command, and returns the state that it had. A mounted drive can only
    /// be made Busy, for its robot's sake.
    Result<State> beginCommand(QVTLTODrive& drive, State active);
    /// Gives it back in `state`, unless a mount or an unmount has meanwhile moved it on from
    /// `active`.
    void endCommand(QVTLTODrive& drive, State active, State state);

private:
    void updatePolling(const QVTLTODrive& drive);

    std::unique_ptr<SCSILibDeviceController> m_controller;
};

} // namespace orvane
