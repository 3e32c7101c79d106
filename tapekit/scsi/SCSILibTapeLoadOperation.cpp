#include "tapekit/scsi/SCSILibTapeLoadOperation.h"

#include "tapekit/scsi/DriveCommands.h"

namespace orvane {

SCSILibTapeLoadOperation::SCSILibTapeLoadOperation(SCSIHandle handle, Type type,
                                                   Completion<> completion)
    : SCSILibOperation(handle)
    , m_type(type)
    , m_completion(std::move(completion))
{}

Error SCSILibTapeLoadOperation::errorForType(Type type)
{
    if (type == Type::Load)
        return errorWithCode(SCSIErrorCode::TapeNotLoaded, QObject::tr("Tape Not Loaded"));
    return errorWithCode(SCSIErrorCode::TapeNotUnloaded, QObject::tr("Tape Not Unloaded"));
}

void SCSILibTapeLoadOperation::main()
{
    m_completion(tryRepeatedly(kSCSIDeviceUnloadInterval, [this] { return attemptLoadUnload(); }));
}

Result<void> SCSILibTapeLoadOperation::attemptLoadUnload() const
{
    return interface().performBlock([this](ScsiTransport& device) {
        return SCSILibSendLoadUnloadCommand(device, m_type == Type::Load)
            .map_error([this](const Error&) { return errorForType(m_type); });
    });
}

} // namespace orvane
