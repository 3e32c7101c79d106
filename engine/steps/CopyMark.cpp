#include "engine/steps/CopyMark.h"

#include <array>
#include <sys/xattr.h>

namespace orvane::copyMark {

namespace {

constexpr std::string_view kUnverified = "unverified";
constexpr std::size_t kLargestValue = 4096;

/// Linux has no `*at` form of the attribute calls; this path reaches the item without following a
/// link in its name.
std::string pathOf(const ItemPlace& place)
{
    if (place.folder == AT_FDCWD)
        return place.name;
    return "/proc/self/fd/" + std::to_string(place.folder) + '/' + place.name;
}

Mark parse(std::string_view value)
{
    if (value == kUnverified)
        return {.kind = Mark::Kind::unverified};
    const auto blank = value.find(' ');
    if (blank == std::string_view::npos || blank == 0 || blank + 1 == value.size())
        return {.kind = Mark::Kind::unverified};
    return {.kind = Mark::Kind::verified,
            .checksumName = QString::fromUtf8(value.substr(0, blank)),
            .checksum = QString::fromUtf8(value.substr(blank + 1))};
}

QByteArray verifiedValue(const ChecksumClass& checksumClass, const QString& checksum)
{
    return QByteArray(checksumClass.name) + ' ' + checksum.toUtf8();
}

} // namespace

Result<void> markUnverified(const FileDescriptor& file)
{
    return checkSystemCall(
        ::fsetxattr(file.get(), kAttributeName.data(), kUnverified.data(), kUnverified.size(), 0));
}

Result<void> markUnverified(const ItemPlace& place)
{
    return checkSystemCall(::lsetxattr(pathOf(place).c_str(), kAttributeName.data(),
                                       kUnverified.data(), kUnverified.size(), 0));
}

Result<void> markVerified(const ItemPlace& place, const ChecksumClass& checksumClass,
                          const QString& checksum)
{
    const QByteArray value = verifiedValue(checksumClass, checksum);
    return checkSystemCall(::lsetxattr(pathOf(place).c_str(), kAttributeName.data(),
                                       value.constData(), value.size(), 0));
}

Result<void> markVerified(const FileDescriptor& file, const ChecksumClass& checksumClass,
                          const QString& checksum)
{
    const QByteArray value = verifiedValue(checksumClass, checksum);
    return checkSystemCall(
        ::fsetxattr(file.get(), kAttributeName.data(), value.constData(), value.size(), 0));
}

Result<void> removeMark(const ItemPlace& place)
{
    return checkSystemCall(::lremovexattr(pathOf(place).c_str(), kAttributeName.data()));
}

Mark markOf(const std::string& path)
{
    std::array<char, kLargestValue> value;
    const ssize_t size =
        ::lgetxattr(path.c_str(), kAttributeName.data(), value.data(), value.size());
    if (size >= 0)
        return parse(std::string_view(value.data(), static_cast<std::size_t>(size)));
    // A volume without attributes, or a file without the mark, is another writer's.
    if (errno == ENODATA || errno == ENOTSUP)
        return {};
    return {.kind = Mark::Kind::unreadable};
}

Mark markOf(const ItemPlace& place)
{
    return markOf(pathOf(place));
}

} // namespace orvane::copyMark
