#include "tapekit/scsi/SCSILibState.h"

#include "tapekit/scsi/SCSIErrors.h"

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

tl::unexpected<Error> failCheck(const QString& text)
{
    return failCommand(errorWithCode(SCSIErrorCode::BadValue, text));
}

} // namespace orvane
