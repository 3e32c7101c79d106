#pragma once

#include "tapekit/scsi/SCSILibOperation.h"

namespace orvane {

/// Loads or ejects the tape in a drive.
class SCSILibTapeLoadOperation final : public SCSILibOperation {
public:
    enum class Type { Load = 1, Unload = 2 };

    SCSILibTapeLoadOperation(SCSIHandle handle, Type type, Completion<> completion);

    static Error errorForType(Type type);

    void main() override;

private:
    Result<void> attemptLoadUnload() const;

    Type m_type;
    Completion<> m_completion;
};

} // namespace orvane
