#include "simulator/tools/ltfs/FileSystem.h"

#include "simulator/model/VolumeFiles.h"
#include "simulator/tools/Messages.h"

#include <unistd.h>

namespace orvane::sim {

namespace {

constexpr int longestName = 255; // Characters, not bytes.
constexpr double cacheSeconds = 1;
constexpr unsigned largestWrite = 1024 * 1024;
constexpr mode_t writeBits = 0222;

template <auto handler, typename... Values>
void serve(fuse_req_t request, Values... values)
{
    FileSystem& fileSystem = *static_cast<FileSystem*>(fuse_req_userdata(request));
    int error = EIO;
    try {
        error = (fileSystem.*handler)(request, values...);
    } catch (const std::exception& failure) {
        printLine(failure.what());
    }
    if (error != 0)
        fuse_reply_err(request, error);
}

void negotiate(void*, fuse_conn_info* connection)
{
    connection->max_write = largestWrite;
    // The page cache outlasts a new modification time, and O_TRUNC arrives as a change of size.
    connection->want &= ~(FUSE_CAP_AUTO_INVAL_DATA | FUSE_CAP_ATOMIC_O_TRUNC);
}

int normalize(const char* name, std::string& stored)
{
    const std::optional<std::string> normalized = storedName(name);
    if (!normalized)
        return EINVAL;
    stored = *normalized;
    const auto beginsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
    return std::ranges::count_if(stored, beginsCharacter) > longestName ? ENAMETOOLONG : 0;
}

/// The root is never cached, so that a dead mount shows at once.
double cacheTimeOf(ItemId id)
{
    return id == Volume::root ? 0 : cacheSeconds;
}

} // namespace

FileSystem::FileSystem(Medium& medium, bool syncsOnClose)
    : m_medium(medium)
    , m_volume(medium.volume())
    , m_pacer(medium.controls())
    , m_syncsOnClose(syncsOnClose)
{}

fuse_lowlevel_ops FileSystem::operations()
{
    return {
        .init = negotiate,
        .lookup = serve<&FileSystem::lookUp>,
        .getattr = serve<&FileSystem::getStatus>,
        .setattr = serve<&FileSystem::setStatus>,
        .readlink = serve<&FileSystem::readLink>,
        .mknod = serve<&FileSystem::makeNode>,
        .mkdir = serve<&FileSystem::makeFolder>,
        .unlink = serve<&FileSystem::remove>,
        .rmdir = serve<&FileSystem::remove>,
        .symlink = serve<&FileSystem::makeLink>,
        .rename = serve<&FileSystem::rename>,
        .link = [](Request request, auto...) { fuse_reply_err(request, EPERM); },
        .open = serve<&FileSystem::open>,
        .read = serve<&FileSystem::read>,
        .write = serve<&FileSystem::write>,
        .flush = serve<&FileSystem::flush>,
        .fsync = serve<&FileSystem::synchronize>,
        .opendir = serve<&FileSystem::openFolder>,
        .readdir = serve<&FileSystem::readFolder>,
        .releasedir = serve<&FileSystem::closeFolder>,
        .statfs = serve<&FileSystem::volumeStatus>,
        .setxattr = serve<&FileSystem::setAttribute>,
        .getxattr = serve<&FileSystem::getAttribute>,
        .listxattr = serve<&FileSystem::listAttributes>,
        .removexattr = serve<&FileSystem::removeAttribute>,
        .create = serve<&FileSystem::create>,
    };
}

int FileSystem::lookUp(Request request, fuse_ino_t folder, const char* name)
{
    ItemId id = 0;
    const int error = find(Operation::Stat, folder, name, id);
    return error != 0 ? error : replyEntry(request, id);
}

int FileSystem::getStatus(Request request, fuse_ino_t id, OpenFile)
{
    if (const int error = m_medium.admit(Operation::Stat, id))
        return error;
    const struct stat status = statusOf(id);
    fuse_reply_attr(request, &status, cacheTimeOf(id));
    return 0;
}

int FileSystem::setStatus(Request request, fuse_ino_t id, struct stat* values, int chosen, OpenFile)
{
    if (const int error = m_medium.admit(Operation::Change, id))
        return error;
    Item& item = m_volume.item(id);
    if (chosen & FUSE_SET_ATTR_SIZE)
        m_volume.resize(id, values->st_size);
    if (chosen & FUSE_SET_ATTR_MODE)
        item.readOnly = !(values->st_mode & writeBits);
    item.changed = currentTime();
    if (chosen & FUSE_SET_ATTR_ATIME)
        item.accessed = chosen & FUSE_SET_ATTR_ATIME_NOW ? item.changed : values->st_atim;
    if (chosen & FUSE_SET_ATTR_MTIME)
        item.modified = chosen & FUSE_SET_ATTR_MTIME_NOW ? item.changed : values->st_mtim;

    const struct stat status = statusOf(id);
    fuse_reply_attr(request, &status, cacheTimeOf(id));
    return 0;
}

int FileSystem::readLink(Request request, fuse_ino_t id)
{
    if (const int error = m_medium.admit(Operation::Stat, id))
        return error;
    fuse_reply_readlink(request, m_volume.item(id).linkTarget.c_str());
    return 0;
}

int FileSystem::volumeStatus(Request request, fuse_ino_t id)
{
    if (const int error = m_medium.admit(Operation::Stat, id))
        return error;
    const qint64 capacity = m_medium.cartridge().capacity;
    struct statvfs status {};
    status.f_bsize = status.f_frsize = Medium::blockSize;
    status.f_blocks = capacity / Medium::blockSize;
    status.f_bfree = status.f_bavail =
        std::max<qint64>(0, capacity - m_volume.used()) / Medium::blockSize;
    status.f_files = status.f_ffree = std::numeric_limits<quint32>::max();
    status.f_namemax = longestName;
    fuse_reply_statfs(request, &status);
    return 0;
}

int FileSystem::makeNode(Request request, fuse_ino_t folder, const char* name, mode_t mode, dev_t)
{
    ItemId id = 0;
    const int error = S_ISREG(mode) ? add(folder, name, Item::Kind::File, mode, id) : ENOSYS;
    return error != 0 ? error : replyEntry(request, id);
}

int FileSystem::makeFolder(Request request, fuse_ino_t folder, const char* name, mode_t mode)
{
    ItemId id = 0;
    const int error = add(folder, name, Item::Kind::Folder, mode, id);
    return error != 0 ? error : replyEntry(request, id);
}

int FileSystem::makeLink(Request request, const char* target, fuse_ino_t folder, const char* name)
{
    ItemId id = 0;
    if (const int error = add(folder, name, Item::Kind::Link, writeBits, id))
        return error;
    m_volume.item(id).linkTarget = target;
    return replyEntry(request, id);
}

int FileSystem::create(Request request, fuse_ino_t folder, const char* name, mode_t mode,
                       OpenFile file)
{
    ItemId id = 0;
    if (const int error = add(folder, name, Item::Kind::File, mode, id))
        return error;
    if (m_syncsOnClose)
        m_awaitingSync.insert(id);
    const fuse_entry_param entry = entryOf(id);
    file->keep_cache = true;
    fuse_reply_create(request, &entry, file);
    return 0;
}

int FileSystem::remove(Request request, fuse_ino_t folder, const char* name)
{
    ItemId id = 0;
    if (const int error = find(Operation::Change, folder, name, id))
        return error;
    if (!m_volume.item(id).children.empty())
        return ENOTEMPTY;
    m_volume.remove(id);
    fuse_reply_err(request, 0);
    return 0;
}

int FileSystem::rename(Request request, fuse_ino_t folder, const char* name, fuse_ino_t newFolder,
                       const char* newName, unsigned flags)
{
    if (flags != 0)
        return EINVAL;
    std::string stored;
    ItemId id = 0;
    if (const int error = normalize(newName, stored))
        return error;
    if (const int error = find(Operation::Change, folder, name, id))
        return error;
    const std::optional<ItemId> replaced = m_volume.find(newFolder, stored);
    if (replaced && replaced != id && !m_volume.item(*replaced).children.empty())
        return ENOTEMPTY;
    m_volume.move(id, newFolder, stored);
    fuse_reply_err(request, 0);
    return 0;
}

int FileSystem::open(Request request, fuse_ino_t id, OpenFile file)
{
    if (const int error = m_medium.admit(Operation::Open, id))
        return error;
    const bool writes = (file->flags & O_ACCMODE) != O_RDONLY;
    if (writes && m_medium.isReadOnly())
        return EROFS;
    if (writes && m_volume.item(id).readOnly && fuse_req_ctx(request)->uid != 0)
        return EACCES;
    file->keep_cache = true;
    fuse_reply_open(request, file);
    return 0;
}

int FileSystem::read(Request request, fuse_ino_t id, size_t size, off_t offset, OpenFile)
{
    m_buffer.resize(std::max(m_buffer.size(), size));
    auto length = static_cast<qint64>(size);
    if (const int error = m_medium.read(id, offset, m_buffer.data(), length))
        return error;
    if (!m_pacer.isHoldingBack()) {
        fuse_reply_buf(request, m_buffer.data(), length);
        return 0;
    }
    m_pacer.holdBack(request, length, Pacer::Direction::read,
                     [request, data = std::string(m_buffer.data(), length)] {
                         fuse_reply_buf(request, data.data(), data.size());
                     });
    return 0;
}

int FileSystem::write(Request request, fuse_ino_t id, const char* data, size_t size, off_t offset,
                      OpenFile)
{
    auto length = static_cast<qint64>(size);
    if (const int error = m_medium.write(id, offset, data, length))
        return error;
    if (m_syncsOnClose)
        m_awaitingSync.insert(id);
    const auto reply = [request, length] { fuse_reply_write(request, length); };
    auto writtenOut = std::chrono::steady_clock::now();
    if (m_pacer.isHoldingBack())
        writtenOut = m_pacer.holdBack(request, length, Pacer::Direction::write, reply);
    else
        reply();
    m_medium.controls().writtenOutAt = writtenOut.time_since_epoch().count();
    return 0;
}

int FileSystem::flush(Request request, fuse_ino_t id, OpenFile)
{
    int error = m_medium.admit(Operation::Close, id);
    if (error == 0 && m_awaitingSync.erase(id))
        error = m_medium.writeIndex();
    fuse_reply_err(request, error);
    return 0;
}

int FileSystem::synchronize(Request request, fuse_ino_t id, int, OpenFile)
{
    // The data is on the medium already, and fsync never writes the index.
    fuse_reply_err(request, m_medium.admit(Operation::Close, id));
    return 0;
}

int FileSystem::openFolder(Request request, fuse_ino_t id, OpenFile folder)
{
    if (const int error = m_medium.admit(Operation::List, id))
        return error;
    folder->fh = m_nextHandle++;
    fuse_reply_open(request, folder);
    return 0;
}

int FileSystem::readFolder(Request request, fuse_ino_t id, size_t size, off_t offset,
                           OpenFile folder)
{
    if (const int error = m_medium.admit(Operation::List, id))
        return error;
    std::vector<ItemId>& listing = m_listings[folder->fh];
    if (offset == 0) {
        listing = {id, std::max(Volume::root, m_volume.item(id).parent)};
        for (const auto& [name, child] : m_volume.item(id).children)
            listing.push_back(child);
    }

    m_buffer.resize(std::max(m_buffer.size(), size));
    std::size_t used = 0;
    for (; offset < std::ssize(listing); ++offset) {
        const char* name =
            offset > 1 ? m_volume.item(listing[offset]).name.c_str() : (offset == 0 ? "." : "..");
        const struct stat status = statusOf(listing[offset]);
        const std::size_t needed = fuse_add_direntry(request, m_buffer.data() + used, size - used,
                                                     name, &status, offset + 1);
        if (needed > size - used)
            break;
        used += needed;
    }
    fuse_reply_buf(request, m_buffer.data(), used);
    return 0;
}

int FileSystem::closeFolder(Request request, fuse_ino_t, OpenFile folder)
{
    m_listings.erase(folder->fh);
    fuse_reply_err(request, 0);
    return 0;
}

struct stat FileSystem::statusOf(ItemId id) const
{
    static const uid_t user = ::getuid();
    static const gid_t group = ::getgid();
    constexpr std::array<mode_t, 3> typeByKind{S_IFREG, S_IFDIR, S_IFLNK};

    const Item& item = m_volume.item(id);
    const bool readOnly = item.readOnly || m_medium.cartridge().writeProtected;
    struct stat status {};
    status.st_ino = id;
    status.st_mode = typeByKind[static_cast<int>(item.kind)] | (readOnly ? 0555 : 0777);
    status.st_nlink = item.kind == Item::Kind::Folder ? 2 : 1;
    status.st_uid = user;
    status.st_gid = group;
    status.st_size = item.kind == Item::Kind::Link ? std::ssize(item.linkTarget) : item.size;
    status.st_blksize = Medium::blockSize;
    status.st_blocks = (item.size + S_BLKSIZE - 1) / S_BLKSIZE;
    status.st_atim = item.accessed;
    status.st_mtim = item.modified;
    status.st_ctim = item.changed;
    return status;
}

fuse_entry_param FileSystem::entryOf(ItemId id) const
{
    return {.ino = id,
            .attr = statusOf(id),
            .attr_timeout = cacheSeconds,
            .entry_timeout = cacheSeconds};
}

int FileSystem::replyEntry(Request request, ItemId id) const
{
    const fuse_entry_param entry = entryOf(id);
    fuse_reply_entry(request, &entry);
    return 0;
}

int FileSystem::find(Operation operation, ItemId folder, const char* name, ItemId& found)
{
    std::string stored;
    if (const int error = normalize(name, stored))
        return error;
    if (const int error = m_medium.admit(operation, folder, stored))
        return error;
    found = m_volume.find(folder, stored).value_or(0);
    return found == 0 ? ENOENT : 0;
}

int FileSystem::add(ItemId folder, const char* name, Item::Kind kind, mode_t mode, ItemId& added)
{
    std::string stored;
    if (const int error = normalize(name, stored))
        return error;
    if (const int error = m_medium.admit(Operation::Create, folder, stored))
        return error;
    if (m_volume.find(folder, stored))
        return EEXIST;
    added = m_volume.add(folder, stored, kind);
    m_volume.item(added).readOnly = !(mode & writeBits);
    return 0;
}

} // namespace orvane::sim
