#pragma once

#include "engine/record/QVITransferInfo.h"
#include "engine/steps/FolderCursor.h"

namespace orvane {

/// The two sides of a transfer, held open by the step that reads or writes them. The tape is only
/// ever reached through its open root, so nothing lands in the bare mount folder after an unmount.
struct TransferEnds {
    FolderCursor source;
    FolderCursor destination;

    static Result<TransferEnds> open(const QVITransferInfo& record)
    {
        auto root = record.openTapeRoot();
        if (!root)
            return failure(root.error());
        FolderCursor tape(std::move(*root), record.tapeMountPath());
        if (record.isArchive())
            return TransferEnds{FolderCursor(), std::move(tape)};
        return FolderCursor::open(record.destinationRootPath()).map([&](FolderCursor disk) {
            return TransferEnds{std::move(tape), std::move(disk)};
        });
    }
};

} // namespace orvane
