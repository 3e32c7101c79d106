#include "tapekit/scsi/SCSILibReadLibraryElementsOperation.h"

#include "platform/Log.h"
#include "tapekit/scsi/ChangerCommands.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"

namespace orvane {

SCSILibReadLibraryElementsOperation::SCSILibReadLibraryElementsOperation(
    SCSIHandle handle, Completion<SCSILibraryElementList> received)
    : SCSILibOperation(handle)
    , m_received(std::move(received))
{}

void SCSILibReadLibraryElementsOperation::main()
{
    m_received(tryRepeatedly(kSCSIDeviceLibraryUpdateInterval,
                             [this] { return fetchLibraryElementList(); }));
}

Result<SCSILibraryElementList> SCSILibReadLibraryElementsOperation::fetchLibraryElementList() const
{
    return SCSILibReadAllElementStatusDataCommand(interface(), true)
        .map_error([](const Error& cause) {
            systemLog(cause.description);
            return readElementCommandErrorWithMessage("Timeout");
        });
}

} // namespace orvane
