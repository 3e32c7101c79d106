#pragma once

#include "Core/QVCChecksum.h"
#include "engine/record/QVIFileInfoStruct.h"
#include "engine/steps/FolderCursor.h"
#include "engine/steps/ReadAhead.h"

namespace orvane {

/// What hashing one side of one file gave.
struct QVLChecksumResult {
    std::unique_ptr<QVCChecksum> checksum; ///< Null when the file was not read.
    /// Of the same bytes, when a second kind was asked for.
    std::unique_ptr<QVCChecksum> secondChecksum;
    std::int64_t hashCreationTime = 0;
    int errorNumber = 0; ///< The cause, when the checksum has an error code.
};

/// Hashes one side of a segment's files as the medium has them, reading and hashing side by side.
/// The verification step owns one per side, and runs each on a thread of its own.
class QVLCreateChecksumOperation {
public:
    enum class Side { source = 0, destination = 1 };

    struct Observer {
        std::function<void(const QVIFileInfoStruct&)> update; ///< A file begins.
        std::function<void(std::uint64_t bytes)> progress;
        /// A file has been read to its end, or could not be read: its result, and where
        /// `keepsFilesOpen` asks for it, the file itself, still open. Its closing can still fail
        /// the result after this.
        std::function<void(std::size_t record, const QVIFileInfoStruct&, const QVLChecksumResult&,
                           const FileDescriptor* file)>
            hashed;
        bool keepsFilesOpen = false;
    };

    /// `passage` says how the side's medium is read: a tape's past the page cache.
    /// `secondClasses`, one per record or none at all, names a second kind of checksum to take of
    /// the same bytes, where one is wanted.
    QVLCreateChecksumOperation(Side side, const ChecksumClass& hashClass,
                               std::vector<const QVIFileInfoStruct*> fileInfos, Observer observer,
                               Passage passage = Passage::pageCache,
                               std::vector<const ChecksumClass*> secondClasses = {});

    using Locate = std::function<Result<ItemPlace>(FolderCursor&, const QVIFileInfoStruct&)>;
    /// Finds each file elsewhere than at the record's path on the side.
    void setLocate(Locate locate) { m_locate = std::move(locate); }

    /// Whether the record stands for nothing that has a checksum.
    static bool skipFile(const QVIFileInfoStruct& info);
    static bool shouldVerifyFile(const QVIFileInfoStruct& info);

    /// One result per record. A record that was not read to its end, as when it was stopped, has
    /// no checksum.
    std::vector<QVLChecksumResult> run(FolderCursor& cursor, const std::stop_token& stop) const;

private:
    QVLChecksumResult hashFile(ReadAhead& reader, std::size_t file, std::size_t record,
                               const ChecksumClass* secondClass, const std::stop_token& stop) const;
    void failResult(QVLChecksumResult& result, int errorNumber) const;

    const Side m_side;
    const ChecksumClass& m_hashClass;
    const std::vector<const QVIFileInfoStruct*> m_fileInfos;
    const Observer m_observer;
    const Passage m_passage;
    const std::vector<const ChecksumClass*> m_secondClasses;
    Locate m_locate;
};

} // namespace orvane
