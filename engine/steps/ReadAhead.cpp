#include "engine/steps/ReadAhead.h"

#include <fcntl.h>

namespace orvane {

namespace {

/// Waking the reader for each single buffer would cost two context switches per small file.
constexpr std::size_t kBuffersWorthWaking = 4;

} // namespace

ReadAhead::ReadAhead(std::size_t fileCount, Opener open, Ending ending)
    : m_open(std::move(open))
    , m_ending(ending)
{
    for (std::size_t count = 0; count < kBufferCount; ++count)
        m_free.push_back(std::make_unique_for_overwrite<std::byte[]>(kPieceSize));

    m_reader = std::jthread([this, fileCount](const std::stop_token& stop) {
        for (std::size_t file = 0; file < fileCount && !stop.stop_requested(); ++file)
            readFile(file, stop);
    });
}

ReadAhead::Piece ReadAhead::next(std::size_t file)
{
    // One that the consumer did not close had no further use.
    m_leftOpen.reset();
    std::unique_lock lock(m_mutex);
    m_wantedFile = file;
    while (true) {
        if (m_lent)
            m_free.push_back(std::move(m_lent));
        if (m_free.size() >= kBuffersWorthWaking)
            m_bufferFreed.notify_one();

        m_pieceDelivered.wait(lock, [this] { return !m_filled.empty(); });
        Filled filled = std::move(m_filled.front());
        m_filled.pop_front();
        m_lent = std::move(filled.buffer);
        if (filled.file != file)
            continue;
        if (filled.leftOpen) {
            m_leftOpen = std::move(filled.leftOpen);
            filled.piece.file = &m_leftOpen->descriptor();
        }
        return filled.piece;
    }
}

Result<void> ReadAhead::closeFile()
{
    if (!m_leftOpen)
        return {};
    auto closed = m_leftOpen->close();
    m_leftOpen.reset();
    return closed;
}

void ReadAhead::readFile(std::size_t file, const std::stop_token& stop)
{
    // A failure takes a buffer too, so that the reader is never more than the pool ahead.
    Buffer buffer = takeBuffer(file, stop);
    if (!buffer)
        return;
    auto opened = m_open(file);
    if (!opened) {
        deliver({file, std::move(buffer), {{}, true, Fault::open, opened.error().code}});
        return;
    }

    auto stream =
        StreamingFile::forReading(std::move(opened->file), Cache::off, opened->status.st_size);
    for (; buffer; buffer = takeBuffer(file, stop)) {
        auto count = stream.read({buffer.get(), kPieceSize});
        const bool isLast = !count || *count < kPieceSize;
        const bool leavesOpen = count && isLast && m_ending == Ending::leftOpen;
        if (count && isLast && !leavesOpen)
            count = stream.close().map([size = *count] { return size; });

        const Piece piece = count ? Piece{{buffer.get(), *count}, isLast}
                                  : Piece{{}, true, Fault::read, count.error().code};
        Filled filled{file, std::move(buffer), piece};
        if (leavesOpen) {
            filled.leftOpen = std::move(stream);
            deliver(std::move(filled));
            return;
        }
        deliver(std::move(filled));
        if (isLast)
            return;
    }
}

ReadAhead::Buffer ReadAhead::takeBuffer(std::size_t file, const std::stop_token& stop)
{
    std::unique_lock lock(m_mutex);
    m_bufferFreed.wait(lock, stop, [this] { return !m_free.empty(); });
    if (stop.stop_requested() || file < m_wantedFile)
        return nullptr;
    Buffer buffer = std::move(m_free.back());
    m_free.pop_back();
    return buffer;
}

void ReadAhead::deliver(Filled filled)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_filled.push_back(std::move(filled));
    }
    m_pieceDelivered.notify_one();
}

Result<ReadAhead::Opened> openRegularFile(const ItemPlace& place, Passage passage)
{
    const int direct = passage == Passage::direct ? O_DIRECT : 0;
    auto file = FileDescriptor::openAt(place.folder, place.name,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | direct);
    if (!file)
        return failure(file.error());
    const auto status = file->status();
    if (!status)
        return failure(status.error());
    if (!S_ISREG(status->st_mode))
        return posixFailure(ENOTSUP, place.name);
    return ReadAhead::Opened{std::move(*file), *status};
}

} // namespace orvane
