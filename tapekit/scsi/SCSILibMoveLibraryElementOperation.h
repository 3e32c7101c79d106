#pragma once

#include "tapekit/scsi/SCSILibOperation.h"

#include <QList>

namespace orvane {

/// Has a robot move a cartridge. The command is sent once: after a failure nobody knows where the
/// cartridge is.
class SCSILibMoveLibraryElementOperation final : public SCSILibOperation {
public:
    /// `addresses` are those of the source and the destination.
    SCSILibMoveLibraryElementOperation(SCSIHandle handle, QList<int> addresses,
                                       Completion<> completion);

    void main() override;

private:
    Result<void> moveLibraryElement() const;

    QList<int> m_addresses;
    Completion<> m_completion;
};

} // namespace orvane
