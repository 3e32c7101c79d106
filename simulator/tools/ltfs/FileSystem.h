#pragma once

#include "simulator/tools/ltfs/Medium.h"
#include "simulator/tools/ltfs/Pacer.h"

#include <set>

namespace orvane::sim {

/// Answers the kernel's requests the way an LTFS volume does. Inode numbers are item identifiers.
/// Each handler either replies and returns 0, or returns the errno to reply with. One thread.
class FileSystem {
public:
    FileSystem(Medium& medium, bool syncsOnClose);

    /// For a session whose user data points to a FileSystem.
    static fuse_lowlevel_ops operations();

    Pacer& pacer() { return m_pacer; }

private:
    using Request = fuse_req_t;
    using OpenFile = fuse_file_info*;

    int lookUp(Request request, fuse_ino_t folder, const char* name);
    int getStatus(Request request, fuse_ino_t id, OpenFile);
    int setStatus(Request request, fuse_ino_t id, struct stat* values, int chosen, OpenFile);
    int readLink(Request request, fuse_ino_t id);
    int volumeStatus(Request request, fuse_ino_t id);

    int makeNode(Request request, fuse_ino_t folder, const char* name, mode_t mode, dev_t);
    int makeFolder(Request request, fuse_ino_t folder, const char* name, mode_t mode);
    int makeLink(Request request, const char* target, fuse_ino_t folder, const char* name);
    int create(Request request, fuse_ino_t folder, const char* name, mode_t mode, OpenFile file);
    int remove(Request request, fuse_ino_t folder, const char* name);
    int rename(Request request, fuse_ino_t folder, const char* name, fuse_ino_t newFolder,
               const char* newName, unsigned flags);

    int open(Request request, fuse_ino_t id, OpenFile file);
    int read(Request request, fuse_ino_t id, size_t size, off_t offset, OpenFile);
    int write(Request request, fuse_ino_t id, const char* data, size_t size, off_t offset,
              OpenFile);
    int flush(Request request, fuse_ino_t id, OpenFile);
    int synchronize(Request request, fuse_ino_t id, int, OpenFile);

    int openFolder(Request request, fuse_ino_t id, OpenFile folder);
    int readFolder(Request request, fuse_ino_t id, size_t size, off_t offset, OpenFile folder);
    int closeFolder(Request request, fuse_ino_t, OpenFile folder);

    int getAttribute(Request request, fuse_ino_t id, const char* name, size_t size);
    int setAttribute(Request request, fuse_ino_t id, const char* name, const char* value,
                     size_t size, int flags);
    int listAttributes(Request request, fuse_ino_t id, size_t size);
    int removeAttribute(Request request, fuse_ino_t id, const char* name);

    struct stat statusOf(ItemId id) const;
    fuse_entry_param entryOf(ItemId id) const;
    int replyEntry(Request request, ItemId id) const;
    int find(Operation operation, ItemId folder, const char* name, ItemId& found);
    int add(ItemId folder, const char* name, Item::Kind kind, mode_t mode, ItemId& added);
    int syncIndex();

    Medium& m_medium;
    Volume& m_volume;
    Pacer m_pacer;
    bool m_syncsOnClose;
    std::set<ItemId> m_awaitingSync;
    std::vector<char> m_buffer;
    std::map<quint64, std::vector<ItemId>> m_listings; ///< Of the open folders, by handle.
    quint64 m_nextHandle = 0;
};

} // namespace orvane::sim
