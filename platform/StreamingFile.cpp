#include "platform/StreamingFile.h"

namespace orvane {

namespace {

/// How far the cursor moves between two visits to the page cache.
constexpr off_t kWindow = 16 << 20;

void dropPages(const FileDescriptor& file, off_t from, off_t length)
{
    ::posix_fadvise(file.get(), from, length, POSIX_FADV_DONTNEED);
}

} // namespace

StreamingFile::StreamingFile(FileDescriptor file, Cache cache)
    : m_file(std::move(file))
    , m_cache(cache)
{}

StreamingFile StreamingFile::forReading(FileDescriptor file, Cache cache)
{
    if (cache == Cache::off)
        evictFromCache(file);
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return {std::move(file), cache};
}

StreamingFile StreamingFile::forWriting(FileDescriptor file, Cache cache)
{
    return {std::move(file), cache};
}

Result<std::size_t> StreamingFile::read(std::span<std::byte> buffer)
{
    const auto count = m_file.read(buffer);
    if (!count)
        return count;
    m_position += static_cast<off_t>(*count);

    const off_t behind = m_position - m_dropped;
    const bool hasEnded = *count < buffer.size();
    if (m_cache == Cache::off && behind > 0 && (hasEnded || behind >= kWindow)) {
        dropPages(m_file, m_dropped, hasEnded ? 0 : behind);
        m_dropped = m_position;
    }
    return count;
}

Result<void> StreamingFile::write(std::span<const std::byte> bytes)
{
    if (auto written = m_file.write(bytes); !written)
        return written;
    m_position += std::ssize(bytes);
    if (m_cache == Cache::on || m_position - m_writeBackStarted < kWindow)
        return {};
    return paceWriteBack();
}

/// Starts writing the newest window, and drops the one before it as soon as that is on the medium.
Result<void> StreamingFile::paceWriteBack()
{
    const off_t newest = std::exchange(m_writeBackStarted, m_position);
    ::sync_file_range(m_file.get(), newest, m_position - newest, SYNC_FILE_RANGE_WRITE);
    if (newest == m_dropped)
        return {};

    const off_t older = std::exchange(m_dropped, newest);
    const int result = ::sync_file_range(m_file.get(), older, newest - older,
                                         SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
                                             | SYNC_FILE_RANGE_WAIT_AFTER);
    // Waiting consumes a write-back error, which nobody would be told of again.
    if (result < 0 && errno != ENOSYS && errno != EINVAL && errno != ESPIPE)
        return posixFailure(errno);
    dropPages(m_file, older, newest - older);
    return {};
}

void evictFromCache(const FileDescriptor& file)
{
    dropPages(file, 0, 0);
}

Result<StreamingFile> fileReadDescriptorForPath(const std::string& path, Cache cache)
{
    return FileDescriptor::open(path, O_RDONLY).map([cache](FileDescriptor file) {
        return StreamingFile::forReading(std::move(file), cache);
    });
}

Result<StreamingFile> qvi_fileDescriptorForPath(const std::string& path, int flags,
                                                mode_t permissions, Cache cache)
{
    return FileDescriptor::open(path, flags, permissions == 0 ? 0644 : permissions)
        .map([cache](FileDescriptor file) {
            return StreamingFile::forWriting(std::move(file), cache);
        });
}

Result<StreamingFile> qvi_fileWriteDescriptorForPath(const std::string& path, Cache cache)
{
    return qvi_fileDescriptorForPath(path, O_WRONLY | O_CREAT, 0, cache);
}

Result<StreamingFile> qvi_fileReadWriteDescriptorForPath(const std::string& path, Cache cache)
{
    return qvi_fileDescriptorForPath(path, O_RDWR | O_CREAT, 0, cache);
}

} // namespace orvane
