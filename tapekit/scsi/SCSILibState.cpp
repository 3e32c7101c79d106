#include "tapekit/scsi/SCSILibState.h"

namespace orvane {
namespace {

std::mutex stateMutex;
SCSILibState state;

} // namespace

LockedSCSILibState::LockedSCSILibState()
    : m_lock(stateMutex)
{}

SCSILibState* LockedSCSILibState::operator->() const
{
    return &state;
}

SCSITaskStatus sCSILibLastTaskStatus()
{
    return LockedSCSILibState()->lastTaskStatus;
}

ScsiSense sCSILibLastSenseData()
{
    return LockedSCSILibState()->lastSenseData;
}

std::chrono::milliseconds commandTimeout()
{
    return LockedSCSILibState()->commandTimeout;
}

tl::unexpected<Error> failCommand(Error error)
{
    LockedSCSILibState()->currentError = error;
    return failure(std::move(error));
}

} // namespace orvane
