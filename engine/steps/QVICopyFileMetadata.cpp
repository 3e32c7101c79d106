#include "engine/steps/QVICopyFileMetadata.h"

#include "engine/steps/CopyMark.h"

#include <algorithm>
#include <string_view>

#include <sys/xattr.h>

namespace orvane {

namespace {

constexpr mode_t kPermissionBits = 0777;

/// LTFS takes `user.ltfs.*` as commands; merely reading one of them writes the index. A copy's
/// mark speaks of the copy that carries it, never of another.
bool travels(std::string_view name)
{
    return name.starts_with("user.") && !name.starts_with("user.ltfs.")
           && name != copyMark::kAttributeName;
}

/// The answer of a call that tells the size it needs when it is given no buffer.
template <typename Call>
std::optional<std::string> sizedAnswer(Call call)
{
    const ssize_t needed = call(nullptr, 0);
    if (needed < 0)
        return std::nullopt;
    std::string answer(static_cast<std::size_t>(needed), '\0');
    const ssize_t size = needed == 0 ? 0 : call(answer.data(), answer.size());
    if (size < 0)
        return std::nullopt;
    answer.resize(static_cast<std::size_t>(size));
    return answer;
}

} // namespace

QVICopyFileMetadata::QVICopyFileMetadata(const struct stat& status)
    : m_mode(status.st_mode)
    , m_times{status.st_atim, status.st_mtim}
{}

Result<QVICopyFileMetadata> QVICopyFileMetadata::read(const FileDescriptor& source,
                                                      bool hasExtendedAttributes)
{
    return source.status().map(
        [&](const struct stat& status) { return read(source, status, hasExtendedAttributes); });
}

QVICopyFileMetadata QVICopyFileMetadata::read(const FileDescriptor& source,
                                              const struct stat& status, bool hasExtendedAttributes)
{
    QVICopyFileMetadata metadata(status);
    if (hasExtendedAttributes)
        metadata.readAttributes(source.get());
    return metadata;
}

void QVICopyFileMetadata::readAttributes(int descriptor)
{
    const auto names = sizedAnswer(
        [&](char* buffer, std::size_t size) { return ::flistxattr(descriptor, buffer, size); });
    if (!names)
        return;

    // The names follow each other, each ended by a zero.
    for (std::string_view rest = *names; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        std::string name(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!travels(name))
            continue;
        auto value = sizedAnswer([&](char* buffer, std::size_t size) {
            return ::fgetxattr(descriptor, name.c_str(), buffer, size);
        });
        if (value)
            m_attributes.push_back({std::move(name), std::move(*value)});
    }
}

mode_t QVICopyFileMetadata::creationMode() const
{
    return (m_mode & kPermissionBits) | (S_ISDIR(m_mode) ? S_IRWXU : S_IRUSR | S_IWUSR);
}

bool QVICopyFileMetadata::copyAttributes(const FileDescriptor& destination) const
{
    bool isComplete = true;
    for (const auto& [name, value] : m_attributes) {
        if (::fsetxattr(destination.get(), name.c_str(), value.data(), value.size(), 0) < 0)
            isComplete = false;
    }
    if (m_mode & S_IWUSR)
        return isComplete;

    const auto created = destination.status();
    return created && ::fchmod(destination.get(), created->st_mode & m_mode & kPermissionBits) == 0
           && isComplete;
}

bool QVICopyFileMetadata::copyTimes(const ItemPlace& destination) const
{
    return ::utimensat(destination.folder, destination.name.c_str(), m_times.data(),
                       AT_SYMLINK_NOFOLLOW)
           == 0;
}

bool QVICopyFileMetadata::directoryToReadWrite(const std::string& path)
{
    return ::chmod(path.c_str(), kPermissionBits) == 0;
}

} // namespace orvane
