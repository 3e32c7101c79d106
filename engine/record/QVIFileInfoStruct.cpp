#include "engine/record/QVIFileInfoStruct.h"

#include "platform/Text.h"

#include <algorithm>

namespace orvane {

namespace {

bool isUtf8Continuation(char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool store(std::span<char> field, std::string_view path)
{
    const bool fits = path.size() < field.size();
    if (!fits) {
        constexpr std::string_view cutMark = "...";
        field = field.subspan(cutMark.copy(field.data(), cutMark.size()));
        path.remove_prefix(path.size() - field.size() + 1);
        while (!path.empty() && isUtf8Continuation(path.front()))
            path.remove_prefix(1);
    }
    field[path.copy(field.data(), path.size())] = '\0';
    return fits;
}

} // namespace

FileStatusBlock FileStatusBlock::from(const struct stat& status)
{
    return {
        .st_dev = static_cast<std::int32_t>(status.st_dev),
        .st_mode = static_cast<std::uint16_t>(status.st_mode),
        .st_nlink = static_cast<std::uint16_t>(status.st_nlink),
        .st_ino = status.st_ino,
        .st_uid = status.st_uid,
        .st_gid = status.st_gid,
        .st_rdev = static_cast<std::int32_t>(status.st_rdev),
        .st_atimespec = {status.st_atim.tv_sec, status.st_atim.tv_nsec},
        .st_mtimespec = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec},
        .st_ctimespec = {status.st_ctim.tv_sec, status.st_ctim.tv_nsec},
        .st_size = status.st_size,
        .st_blocks = status.st_blocks,
        .st_blksize = static_cast<std::int32_t>(status.st_blksize),
    };
}

struct stat FileStatusBlock::toStat() const
{
    struct stat status {};
    status.st_mode = st_mode;
    status.st_size = st_size;
    status.st_atim = {st_atimespec.seconds, st_atimespec.nanoseconds};
    status.st_mtim = {st_mtimespec.seconds, st_mtimespec.nanoseconds};
    return status;
}

bool QVIFileInfoStruct::setPaths(std::string_view source, std::string_view destination,
                                 std::string_view relative)
{
    const bool sourceFits = store(sourcePath, source);
    const bool destinationFits = store(destinationPath, destination);
    return store(relativePath, relative) && sourceFits && destinationFits;
}

bool QVIFileInfoStruct::setRelativePath(std::string_view relative)
{
    return relative.size() < kPathCapacity && store(relativePath, relative);
}

std::span<const std::byte> QVIFileInfoStruct::digest(std::size_t slot) const
{
    return std::span(digests[slot])
        .first(std::min<std::size_t>(digestLength, digests[slot].size()));
}

bool QVIFileInfoStruct::hasDigest(std::size_t slot) const
{
    return std::ranges::any_of(digest(slot), [](std::byte byte) { return byte != std::byte{}; });
}

int localizedCaseInsensitiveCompare(const QVIFileInfoStruct& left, const QVIFileInfoStruct& right)
{
    return QString::localeAwareCompare(toQString(left.destinationPath).toCaseFolded(),
                                       toQString(right.destinationPath).toCaseFolded());
}

} // namespace orvane
