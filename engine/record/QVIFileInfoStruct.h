#pragma once

#include "engine/record/TransferErrors.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <sys/stat.h>

namespace orvane {

/// A file's status in a layout that is the same on every machine.
struct FileStatusBlock {
    struct Time {
        std::int64_t seconds;
        std::int64_t nanoseconds;
    };

    std::int32_t st_dev;
    std::uint16_t st_mode;
    std::uint16_t st_nlink;
    std::uint64_t st_ino;
    std::uint32_t st_uid;
    std::uint32_t st_gid;
    std::int32_t st_rdev;
    std::int32_t padding;
    Time st_atimespec;
    Time st_mtimespec;
    Time st_ctimespec;
    Time st_birthtimespec;
    std::int64_t st_size;
    std::int64_t st_blocks;
    std::int32_t st_blksize;
    std::array<std::uint32_t, 7> reserved;

    static FileStatusBlock from(const struct stat& status);
    /// Mode, size, access time and modification time; every other field is zero.
    struct stat toStat() const;
};

/// One item of a transfer. It is a plain value of a fixed size, so that segment files hold it byte
/// for byte; `QVIFileInfoStruct info{}` is an empty one.
struct QVIFileInfoStruct {
    static constexpr std::size_t kPathCapacity = 1024;
    static constexpr std::size_t kSourceDigest = 0;
    static constexpr std::size_t kDestinationDigest = 1;
    static constexpr std::uint64_t kNotCopied = ~std::uint64_t{0};

    // All three end in NUL. Only a record whose status is NotReached or Done has them whole.
    char sourcePath[kPathCapacity];
    char destinationPath[kPathCapacity];
    char relativePath[kPathCapacity]; ///< In plain names, for the logs.
    std::uint64_t duplicateType;      ///< A QVTLTFSDuplicateType.
    std::uint64_t size;
    std::uint64_t copiedSize; ///< kNotCopied until the copy has succeeded.
    FileStatusBlock stat;
    bool isHidden;
    bool isDirectory;
    bool hasExtendedAttributes;
    bool isSymLink;
    /// A retrieve's file whose tape copy carries no mark: no checksum was kept when it was
    /// archived, so nothing but the tape vouches for it.
    bool hasNoArchiveMark;
    std::array<std::uint8_t, 3> padding;
    FileStatus status;
    std::array<std::array<std::byte, 16>, 2> digests;
    /// Of the transfer's checksum; of the archive's, where a retrieve found that the tape no longer
    /// matches what an archive of another kind verified.
    std::uint32_t digestLength;
    std::uint32_t morePadding;
    std::int64_t modificationTime;
    std::int64_t hashCreationTime;
    std::uint64_t reserved;

    /// Returns false when a path did not fit. Its field then holds its end, which names the item
    /// in the log and must never be opened.
    [[nodiscard]] bool setPaths(std::string_view source, std::string_view destination,
                                std::string_view relative);
    /// Names the item in the logs anew. False, and the old name kept, when the new one does not
    /// fit.
    bool setRelativePath(std::string_view relative);

    /// The used bytes of a slot, and whether any of them is not zero.
    std::span<const std::byte> digest(std::size_t slot) const;
    bool hasDigest(std::size_t slot) const;
};

static_assert(sizeof(FileStatusBlock) == 144);
static_assert(sizeof(QVIFileInfoStruct) == 3320);
static_assert(offsetof(QVIFileInfoStruct, status) == 3248);
static_assert(std::has_unique_object_representations_v<QVIFileInfoStruct>);

/// An item that the copy did not reach counts too.
constexpr bool QVLFileInfoHasError(const QVIFileInfoStruct& info)
{
    return info.status != FileStatus::Done && info.status != FileStatus::Duplicate;
}

/// Orders two records by their destinations, as the user's language would.
int localizedCaseInsensitiveCompare(const QVIFileInfoStruct& left, const QVIFileInfoStruct& right);

} // namespace orvane
