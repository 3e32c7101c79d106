#pragma once

#include "tapekit/scsi/SCSILibOperation.h"
#include "tapekit/scsi/SCSILibraryElement.h"

namespace orvane {

/// Reads all elements of a library, with their volume tags.
class SCSILibReadLibraryElementsOperation final : public SCSILibOperation {
public:
    SCSILibReadLibraryElementsOperation(SCSIHandle handle,
                                        Completion<SCSILibraryElementList> received);

    void main() override;

private:
    Result<SCSILibraryElementList> fetchLibraryElementList() const;

    Completion<SCSILibraryElementList> m_received;
};

} // namespace orvane
