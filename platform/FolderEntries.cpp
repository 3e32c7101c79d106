#include "platform/FolderEntries.h"

#include "platform/FileDescriptor.h"

#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvane {
namespace {

constexpr std::size_t kEntryBufferBytes = 64 * 1024;

/// An entry as the kernel lists it.
struct ListedEntry {
    ino64_t inode;
    off64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1]; // NOLINT(modernize-avoid-c-arrays): the kernel's layout, as long as the name
};

} // namespace

Result<void> forEachEntry(int folder, const std::function<void(const FolderEntry&)>& visit)
{
    // Reading a catalogue's folder leaves its access time alone, which keeps its inode clean; only
    // the owner may ask for that.
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    FileDescriptor listing(::openat(folder, ".", kFlags | O_NOATIME));
    if (!listing && errno == EPERM)
        listing = FileDescriptor(::openat(folder, ".", kFlags));
    if (!listing)
        return posixFailure(errno, ".");
    std::vector<char> buffer(kEntryBufferBytes);
    for (;;) {
        const long read = ::syscall(SYS_getdents64, listing.get(), buffer.data(), buffer.size());
        if (read < 0)
            return posixFailure(errno, ".");
        if (read == 0)
            return {};
        for (long offset = 0; offset < read;) {
            const auto* entry = reinterpret_cast<const ListedEntry*>(buffer.data() + offset);
            offset += entry->length;
            const std::string_view name(static_cast<const char*>(entry->name));
            if (name != "." && name != "..")
                visit({name, entry->type, entry->inode});
        }
    }
}

} // namespace orvane
