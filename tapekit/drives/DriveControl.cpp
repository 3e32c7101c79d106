#include "tapekit/drives/DriveControl.h"

#include "platform/Log.h"
#include "tapekit/base/DriveErrors.h"

namespace orvane {

void DriveControl::start(SCSILibDeviceController::DeviceInfoReceived onReport)
{
    m_controller = std::make_unique<SCSILibDeviceController>(std::move(onReport));
}

void DriveControl::update(QVTLTODrive& drive, State state)
{
    const auto locked = drive.lock();
    if (!drive.updateState(state))
        return;
    if (drive.shouldClearSCSIAndTapeProperties())
        drive.clearSCSIAndTapeProperties();
    updatePolling(drive);
    sendLogMessage(
        QString("Drive Manager - \"%1\" is %2").arg(drive.name(), stringForDriveState(state)));
}

bool DriveControl::update(QVTLTODrive& drive, State from, State to)
{
    const auto locked = drive.lock();
    if (drive.state() != from)
        return false;
    update(drive, to);
    return true;
}

Result<QVTLTODriveState> DriveControl::beginCommand(QVTLTODrive& drive, State active)
{
    const auto locked = drive.lock();
    if (!canReach(drive))
        return failure(driveIDError());
    if (drive.hasVolume() && active != State::Busy)
        return failure(stillMountedError());
    if (drive.isRunningCommand() || (active == State::Busy && !drive.canPerformSCSICommand()))
        return failure(driveBusyError());

    const State previous = drive.state();
    drive.setRunningCommand(true);
    update(drive, active);
    updatePolling(drive);
    return previous;
}

void DriveControl::endCommand(QVTLTODrive& drive, State active, State state)
{
    const auto locked = drive.lock();
    drive.setRunningCommand(false);
    update(drive, active, state);
    updatePolling(drive);
}

void DriveControl::updatePolling(const QVTLTODrive& drive)
{
    if (!canReach(drive))
        return;
    if (drive.shouldPollSCSIDevice() && !drive.isTaken())
        m_controller->startPollingDeviceWithSCSIUID(drive.scsiUID());
    else
        m_controller->stopPollingDeviceWithSCSIUID(drive.scsiUID());
}

} // namespace orvane
