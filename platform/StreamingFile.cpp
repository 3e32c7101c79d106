#include "platform/StreamingFile.h"

#include "platform/SerialQueue.h"

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>

namespace orvane {

namespace {

/// How far the cursor moves between two visits to the page cache.
constexpr off_t kWindow = 16 << 20;

void dropPages(int descriptor, off_t from, off_t length)
{
    ::posix_fadvise(descriptor, from, length, POSIX_FADV_DONTNEED);
}

void dropPages(const FileDescriptor& file, off_t from, off_t length)
{
    dropPages(file.get(), from, length);
}

bool isDirect(const FileDescriptor& file)
{
    return (::fcntl(file.get(), F_GETFL) & O_DIRECT) != 0;
}

/// One thread for the page cache's work of every streaming file.
SerialQueue& pageCacheQueue()
{
    static SerialQueue queue("Page cache");
    return queue;
}

} // namespace

/// The work that the helper thread has still to do for one file, and how it went.
class StreamingFile::Behind {
public:
    void started()
    {
        const std::scoped_lock lock(m_mutex);
        ++m_pending;
    }

    void ended(Result<void> result)
    {
        const std::scoped_lock lock(m_mutex);
        if (!result && !m_error)
            m_error = result.error();
        if (--m_pending == 0)
            m_idle.notify_all();
    }

    /// Waits for all, or for all but `allowed`.
    Result<void> wait(int allowed = 0)
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return m_pending <= allowed; });
        if (m_error)
            return failure(*std::exchange(m_error, std::nullopt));
        return {};
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_pending = 0;
    std::optional<Error> m_error;
};

StreamingFile::StreamingFile(FileDescriptor file, Cache cache)
    : m_file(std::move(file))
    , m_cache(cache)
{}

StreamingFile StreamingFile::forReading(FileDescriptor file, Cache cache,
                                        std::optional<off_t> sizeAtOpen)
{
    // A direct read passes cached pages by; they go all the same, so that no later reader takes
    // them for the medium.
    if (cache == Cache::off)
        evictFromCache(file);
    const bool direct = isDirect(file);
    // A direct read asks the medium for just what it is given room for: it has no read-ahead.
    if (!direct)
        ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    StreamingFile stream{std::move(file), direct ? Cache::on : cache};
    stream.m_sizeAtOpen = sizeAtOpen;
    return stream;
}

StreamingFile StreamingFile::forWriting(FileDescriptor file, Cache cache)
{
    const Cache behind = isDirect(file) ? Cache::on : cache;
    return {std::move(file), behind};
}

StreamingFile& StreamingFile::operator=(StreamingFile&& other) noexcept
{
    if (this != &other) {
        std::ignore = waitBehind();
        m_file = std::move(other.m_file);
        m_cache = other.m_cache;
        m_position = other.m_position;
        m_writeBackStarted = other.m_writeBackStarted;
        m_dropped = other.m_dropped;
        m_sizeAtOpen = other.m_sizeAtOpen;
        m_behind = std::move(other.m_behind);
    }
    return *this;
}

StreamingFile::~StreamingFile()
{
    // The helper may use the descriptor until then.
    std::ignore = waitBehind();
}

Result<void> StreamingFile::close()
{
    auto behind = waitBehind();
    auto closed = m_file.close();
    return behind ? closed : behind;
}

void StreamingFile::runBehind(std::function<Result<void>(int descriptor)> work)
{
    if (!m_behind)
        m_behind = std::make_shared<Behind>();
    m_behind->started();
    pageCacheQueue().async([behind = m_behind, descriptor = m_file.get(), work = std::move(work)] {
        behind->ended(work(descriptor));
    });
}

Result<void> StreamingFile::waitBehind()
{
    return m_behind ? m_behind->wait() : Result<void>();
}

Result<std::size_t> StreamingFile::read(std::span<std::byte> buffer)
{
    const std::size_t untilTheEnd = m_sizeAtOpen && *m_sizeAtOpen >= m_position
                                        ? static_cast<std::size_t>(*m_sizeAtOpen - m_position)
                                        : FileDescriptor::kUnknownEnd;
    const auto count = m_file.read(buffer, untilTheEnd);
    if (!count)
        return count;
    m_position += static_cast<off_t>(*count);

    const off_t behind = m_position - m_dropped;
    const bool hasEnded = *count < buffer.size();
    if (m_cache == Cache::off && behind > 0 && (hasEnded || behind >= kWindow)) {
        // A small file's pages are dropped at once: handing them over would cost more.
        if (!m_behind && behind < kWindow) {
            dropPages(m_file, m_dropped, 0);
        } else {
            runBehind([from = m_dropped, length = hasEnded ? 0 : behind](int descriptor) {
                dropPages(descriptor, from, length);
                return Result<void>();
            });
        }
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
/// The writer goes on meanwhile, but never more than one window ahead of the helper.
Result<void> StreamingFile::paceWriteBack()
{
    if (m_behind) {
        if (auto earlier = m_behind->wait(1); !earlier)
            return earlier;
    }
    const off_t newest = std::exchange(m_writeBackStarted, m_position);
    const off_t older = std::exchange(m_dropped, newest);
    runBehind([older, newest, end = m_position](int descriptor) -> Result<void> {
        ::sync_file_range(descriptor, newest, end - newest, SYNC_FILE_RANGE_WRITE);
        if (older == newest)
            return {};
        const int result = ::sync_file_range(descriptor, older, newest - older,
                                             SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
                                                 | SYNC_FILE_RANGE_WAIT_AFTER);
        // Waiting consumes a write-back error, which nobody would be told of again.
        if (result < 0 && errno != ENOSYS && errno != EINVAL && errno != ESPIPE)
            return posixFailure(errno);
        dropPages(descriptor, older, newest - older);
        return {};
    });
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
