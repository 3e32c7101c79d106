#pragma once

#include "platform/FileDescriptor.h"

#include <memory>
#include <optional>
#include <string>

namespace orvane {

/// Whether a file's pages may stay in the page cache.
enum class Cache { off, on };

/// Whether a file's bytes pass through the page cache at all, on the way to or from its medium.
/// A direct descriptor (O_DIRECT) leaves no pages to write out or drop.
enum class Passage { pageCache, direct };

/// A file that is read or written once, front to back, by one thread at a time.
///
/// With the cache off, reading first drops the pages that the kernel holds, so the bytes really
/// come from the medium, and pages are dropped behind the cursor, so terabytes can pass without
/// evicting everything else. Writing flushes and drops behind the cursor likewise. Both happen on
/// a helper thread, one window behind, so that the reader and the writer never wait for them;
/// close() waits for them, and reports a failed flush. A direct descriptor needs none of that.
class StreamingFile {
public:
    /// With the size that the file had when it was opened, a read that comes short there ends
    /// the file without a further read to be told so: on a tape, each read is a round trip.
    static StreamingFile forReading(FileDescriptor file, Cache cache = Cache::off,
                                    std::optional<off_t> sizeAtOpen = std::nullopt);
    static StreamingFile forWriting(FileDescriptor file, Cache cache = Cache::off);

    StreamingFile(StreamingFile&& other) noexcept = default;
    StreamingFile& operator=(StreamingFile&& other) noexcept;
    ~StreamingFile();

    const FileDescriptor& descriptor() const { return m_file; }

    /// Fills the buffer; a smaller count means that the file has ended.
    Result<std::size_t> read(std::span<std::byte> buffer);
    Result<void> write(std::span<const std::byte> bytes);
    Result<void> close();

private:
    class Behind;

    StreamingFile(FileDescriptor file, Cache cache);

    Result<void> paceWriteBack();
    /// Runs `work` with the descriptor on the helper thread, after what is already queued.
    void runBehind(std::function<Result<void>(int descriptor)> work);
    /// Returns once the helper has done all of it, with the first error it met.
    Result<void> waitBehind();

    FileDescriptor m_file;
    Cache m_cache;
    off_t m_position = 0;
    off_t m_writeBackStarted = 0;
    off_t m_dropped = 0;
    std::optional<off_t> m_sizeAtOpen;
    std::shared_ptr<Behind> m_behind;
};

/// Drops the file's cached pages. Dirty ones stay until they are written: flush first.
void evictFromCache(const FileDescriptor& file);

/// Opens for reading, with read-ahead.
Result<StreamingFile> fileReadDescriptorForPath(const std::string& path, Cache cache);

/// Opens with the given flags, without read-ahead. Permissions of 0 mean 0644.
Result<StreamingFile> qvi_fileDescriptorForPath(const std::string& path, int flags,
                                                mode_t permissions, Cache cache);
Result<StreamingFile> qvi_fileWriteDescriptorForPath(const std::string& path, Cache cache);
Result<StreamingFile> qvi_fileReadWriteDescriptorForPath(const std::string& path, Cache cache);

} // namespace orvane
