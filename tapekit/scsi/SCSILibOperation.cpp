#include "tapekit/scsi/SCSILibOperation.h"

namespace orvane {

Error SCSILibOperation::cancellationError()
{
    return errorWithCode(SCSIErrorCode::Cancelled, QObject::tr("SCSI Operation Cancelled"));
}

bool SCSILibOperation::wait(Clock::Duration interval) const
{
    return !isCancelled() && Clock::sleepFor(interval, m_stop.get_token());
}

} // namespace orvane
