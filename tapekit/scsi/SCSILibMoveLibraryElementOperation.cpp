#include "tapekit/scsi/SCSILibMoveLibraryElementOperation.h"

#include "tapekit/scsi/ChangerCommands.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"

namespace orvane {

SCSILibMoveLibraryElementOperation::SCSILibMoveLibraryElementOperation(SCSIHandle handle,
                                                                       QList<int> addresses,
                                                                       Completion<> completion)
    : SCSILibOperation(handle)
    , m_addresses(std::move(addresses))
    , m_completion(std::move(completion))
{}

void SCSILibMoveLibraryElementOperation::main()
{
    m_completion(tryOnce([this] { return moveLibraryElement(); }));
}

Result<void> SCSILibMoveLibraryElementOperation::moveLibraryElement() const
{
    if (m_addresses.size() >= 2)
        return SCSILibSendMoveMediumCommand(interface(), m_addresses[0], m_addresses[1]);
    if (!wait(kSCSIDeviceLibraryMoveUpdateInterval))
        return failure(cancellationError());
    return failure(moveMediumCommandErrorWithMessage("Timeout"));
}

} // namespace orvane
