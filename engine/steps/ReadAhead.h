#pragma once

#include "engine/steps/FolderCursor.h"
#include "platform/StreamingFile.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace orvane {

/// Reads a list of files in order on a thread of its own, past the page cache, and hands them to
/// one consumer through a fixed pool of buffers. It runs on across file boundaries, because a tape
/// that is not fed, or not read, stops and rewinds. Its owner is the consumer.
class ReadAhead {
public:
    static constexpr std::size_t kPieceSize = 1 << 20;
    static constexpr std::size_t kBufferCount = 24;

    enum class Fault { none, open, read };

    /// Whether the reader closes each file after its last piece, or leaves that to the consumer,
    /// which may still use the descriptor then.
    enum class Ending { closed, leftOpen };

    struct Piece {
        std::span<const std::byte> bytes;
        bool isLast = true; ///< Every file ends in such a piece, which may be empty.
        Fault fault = Fault::none;
        int errorNumber = 0;
        /// With Ending::leftOpen, on a last piece without a fault: the file, open until
        /// closeFile() or the next call.
        const FileDescriptor* file = nullptr;
    };

    /// A file opened for reading, and its status then, which says where it ends.
    struct Opened {
        FileDescriptor file;
        struct stat status {};
    };

    /// Opens the file of that number. Called on the reading thread, before the file's first piece.
    using Opener = std::function<Result<Opened>(std::size_t file)>;

    ReadAhead(std::size_t fileCount, Opener open, Ending ending = Ending::closed);

    /// Waits for the next piece of `file`, which is valid until the next call. Whatever is left of
    /// earlier files is dropped. Never ask again for a file that has ended.
    Piece next(std::size_t file);

    /// Closes the file that the last piece left open, and says whether that failed, which counts as
    /// a failed read.
    Result<void> closeFile();

private:
    using Buffer = std::unique_ptr<std::byte[]>;

    struct Filled {
        std::size_t file = 0;
        Buffer buffer;
        Piece piece;
        std::optional<StreamingFile> leftOpen;
    };

    void readFile(std::size_t file, const std::stop_token& stop);
    /// Null when the file is no longer wanted.
    Buffer takeBuffer(std::size_t file, const std::stop_token& stop);
    void deliver(Filled filled);

    const Opener m_open;
    const Ending m_ending;

    std::mutex m_mutex;
    std::condition_variable_any m_bufferFreed;
    std::condition_variable m_pieceDelivered;
    std::vector<Buffer> m_free;
    std::deque<Filled> m_filled;
    Buffer m_lent;
    std::optional<StreamingFile> m_leftOpen; ///< The consumer's alone.
    std::size_t m_wantedFile = 0;

    std::jthread m_reader; ///< Last, so that it ends first.
};

/// Opens an item for reading only if it is a regular file; never blocks on a FIFO or a device.
Result<ReadAhead::Opened> openRegularFile(const ItemPlace& place,
                                          Passage passage = Passage::pageCache);

} // namespace orvane
