#pragma once

#include "engine/steps/QVICopyFileMetadata.h"
#include "engine/steps/ReadAhead.h"
#include "engine/steps/TransferEnds.h"

namespace orvane {

/// Brings the items of the segment in memory to the destination, one by one and in order, while
/// their sources are read ahead. It destroys nothing that it has not created: after a failure the
/// destination is as it was. The copy step owns one per segment.
class ItemCopier {
public:
    using PieceWritten = std::function<void(std::uint64_t bytes)>;

    /// `readerCursor` is a second cursor on the source, for the reading thread alone.
    ItemCopier(QVITransferInfo& record, TransferEnds& ends, FolderCursor& readerCursor,
               std::stop_token stop, PieceWritten pieceWritten);

    /// Fails with a transfer error, or with ECANCELED when it was stopped midway.
    Result<void> copy(const QVIFileInfoStruct& info);

private:
    using Create = std::function<Result<void>(const ItemPlace&)>;

    Result<ReadAhead::Opened> openSource(std::size_t file, FolderCursor& cursor);
    Result<void> copyFolder(const QVIFileInfoStruct& info);
    Result<void> copyLink(const QVIFileInfoStruct& info);
    Result<void> copyFile(const QVIFileInfoStruct& info);
    Result<void> writeFile(const ItemPlace& place, std::size_t file, ReadAhead::Piece piece);
    /// Runs `create` with an older version moved aside, and moves that back when it fails.
    Result<void> createDestination(const QVIFileInfoStruct& info, const Create& create);
    /// Runs `create` for the item's piece. A file's piece waits to be read back; a folder or a
    /// link that takes an earlier item's name is put in place at once.
    Result<void> createPiece(const QVIFileInfoStruct& info, const Create& create);
    void noteSetAside(const QVIFileInfoStruct& info, const std::string& name,
                      bool wasUnverified) const;

    tl::unexpected<Error> sourceFailure(const Error& error) const;
    tl::unexpected<Error> destinationFailure(const Error& error) const;
    tl::unexpected<Error> readFailure(const QVIFileInfoStruct& info,
                                      const ReadAhead::Piece& piece) const;
    tl::unexpected<Error> destinationFailureAs(const Error& general, const Error& cause) const;

    QVITransferInfo& m_record;
    TransferEnds& m_ends;
    const std::stop_token m_stop;
    const PieceWritten m_pieceWritten;
    const std::vector<const QVIFileInfoStruct*> m_files;
    /// An entry is filled by the reading thread before that file's first piece arrives.
    std::vector<QVICopyFileMetadata> m_metadata;
    ReadAhead m_reader;
};

} // namespace orvane
