#pragma once

#include "engine/record/QVITransferInfo.h"
#include "engine/steps/FolderCursor.h"
#include "engine/steps/QVLDuplicateArchiver.h"
#include "engine/steps/RetrievePieces.h"
#include "platform/StreamingFile.h"

namespace orvane {

/// What the medium of one end asks of the steps that read and write it. A plain value.
struct EndMedium {
    Medium medium = Medium::disk;
    bool isTape = false;
    /// A tape's mount keeps pages across opens, so a reading back would be served from memory: its
    /// files are written and read past the page cache, and a disk's through it.
    Passage passage = Passage::pageCache;
    /// How an item set aside there is named: a tape counts the characters of a name.
    QVLDuplicateArchiver::Side naming = QVLDuplicateArchiver::Side::disk;
    /// Whether a new copy that cannot carry its mark of not being read back fails: a disk that
    /// keeps no such mark is judged by name, size and date as before, a tape that fails to is
    /// failing.
    bool requiresCopyMark = false;
    /// A disk's copies are in memory until they are written out, and a reading back would come
    /// from there; a tape's file system answers each write only once it has it.
    bool keepsWritesInMemory = true;

    static constexpr EndMedium of(Medium medium)
    {
        if (medium == Medium::disk)
            return {};
        return {.medium = Medium::tape,
                .isTape = true,
                .passage = Passage::direct,
                .naming = QVLDuplicateArchiver::Side::tape,
                .requiresCopyMark = true,
                .keepsWritesInMemory = false};
    }
};

/// The two sides of a transfer, held open by the step that reads or writes them, with the medium
/// of each. The tape is only ever reached through its open root, so nothing lands in the bare
/// mount folder after an unmount.
struct TransferEnds {
    FolderCursor source;
    FolderCursor destination;
    EndMedium sourceMedium;
    EndMedium destinationMedium;
    /// A retrieve's, which the disk's copies are written as until they are put in place.
    RetrievePieces* pieces = nullptr;

    /// Where the record's copy is written, below `cursor` on the destination.
    Result<ItemPlace> locateCopy(FolderCursor& cursor, const QVIFileInfoStruct& info) const
    {
        if (pieces && S_ISREG(info.stat.st_mode))
            return pieces->locatePiece(cursor, info.destinationPath);
        return cursor.locate(info.destinationPath);
    }

    static Result<TransferEnds> open(const QVITransferInfo& record)
    {
        auto root = record.openTapeRoot();
        if (!root)
            return failure(root.error());
        FolderCursor tape(std::move(*root), record.tapeMountPath());
        const EndMedium source = EndMedium::of(record.direction().source);
        const EndMedium destination = EndMedium::of(record.direction().destination);
        if (destination.isTape)
            return TransferEnds{FolderCursor(), std::move(tape), source, destination};
        return FolderCursor::open(record.destinationRootPath()).map([&](FolderCursor disk) {
            return TransferEnds{std::move(tape), std::move(disk), source, destination};
        });
    }

    /// The folders of the disk's end: the source's selection, or the destination's root.
    static QVLFolder::Paths diskRootPaths(const QVITransferInfo& record)
    {
        if (record.direction().source == Medium::disk)
            return record.selection();
        return {record.destinationRootPath()};
    }
};

} // namespace orvane
