#include "simulator/tools/ltfs/FileSystem.h"

#include <sys/xattr.h>

namespace orvane::sim {

namespace {

constexpr std::size_t largestValue = 4096;
constexpr std::string_view userPrefix = "user.";
constexpr std::string_view reservedPrefix = "user.ltfs.";
constexpr std::string_view syncName = "user.ltfs.sync";
constexpr std::string_view volumeNameName = "user.ltfs.volumeName";

int replyValue(fuse_req_t request, std::string_view value, std::size_t room)
{
    if (room == 0)
        fuse_reply_xattr(request, value.size());
    else if (value.size() <= room)
        fuse_reply_buf(request, value.data(), value.size());
    else
        return ERANGE;
    return 0;
}

int refusalToChange(std::string_view name)
{
    if (!name.starts_with(userPrefix))
        return ENOTSUP;
    return name.starts_with(reservedPrefix) ? EACCES : 0;
}

} // namespace

int FileSystem::getAttribute(Request request, fuse_ino_t id, const char* name, size_t size)
{
    // The kernel asks for security.capability before each write; that is nobody's operation.
    if (!std::string_view(name).starts_with(userPrefix))
        return ENODATA;
    if (id == Volume::root && name == syncName) {
        const int error = syncIndex();
        return error != 0 ? error : replyValue(request, {}, size);
    }
    if (const int error = m_medium.admit(Operation::Stat, id))
        return error;
    if (id == Volume::root && name == volumeNameName)
        return replyValue(request, m_volume.name(), size);

    const auto& attributes = m_volume.item(id).attributes;
    const auto found = attributes.find(name);
    return found == attributes.end() ? ENODATA : replyValue(request, found->second, size);
}

int FileSystem::setAttribute(Request request, fuse_ino_t id, const char* name, const char* value,
                             size_t size, int flags)
{
    if (id == Volume::root && name == syncName) {
        fuse_reply_err(request, syncIndex());
        return 0;
    }
    if (const int error = refusalToChange(name))
        return error;
    if (const int error = m_medium.admit(Operation::Change, id))
        return error;
    if (size > largestValue)
        return ENOSPC;

    auto& attributes = m_volume.item(id).attributes;
    const bool exists = attributes.contains(name);
    if (flags & (exists ? XATTR_CREATE : XATTR_REPLACE))
        return exists ? EEXIST : ENODATA;
    attributes[name].assign(value, size);
    fuse_reply_err(request, 0);
    return 0;
}

int FileSystem::listAttributes(Request request, fuse_ino_t id, size_t size)
{
    if (const int error = m_medium.admit(Operation::Stat, id))
        return error;
    std::string names;
    for (const auto& [name, value] : m_volume.item(id).attributes)
        names += name + '\0';
    return replyValue(request, names, size);
}

int FileSystem::removeAttribute(Request request, fuse_ino_t id, const char* name)
{
    if (const int error = refusalToChange(name))
        return error;
    if (const int error = m_medium.admit(Operation::Change, id))
        return error;
    fuse_reply_err(request, m_volume.item(id).attributes.erase(name) ? 0 : ENODATA);
    return 0;
}

int FileSystem::syncIndex()
{
    const int error = m_medium.admit(Operation::Sync, Volume::root);
    return error != 0 ? error : m_medium.writeIndex();
}

} // namespace orvane::sim
