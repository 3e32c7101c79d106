#pragma once

#include "platform/Error.h"

#include <span>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvane {

/// Owns one open file. Reads and writes are whole: short counts and EINTR are dealt with here.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_descriptor(other.release())
    {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    /// O_CLOEXEC is always added.
    static Result<FileDescriptor> open(const std::string& path, int flags, mode_t mode = 0644);
    static Result<FileDescriptor> openAt(int directory, const std::string& name, int flags,
                                         mode_t mode = 0644);

    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }
    explicit operator bool() const { return m_descriptor >= 0; }

    /// Fills the buffer; a smaller count means that the file has ended.
    static constexpr std::size_t kUnknownEnd = SIZE_MAX;
    /// Fills the buffer, or reads until the file ends. A read that comes short where the caller
    /// knows the file to end, `untilTheEnd` bytes on, is taken as the end.
    Result<std::size_t> read(std::span<std::byte> buffer,
                             std::size_t untilTheEnd = kUnknownEnd) const;
    Result<std::string> readToEnd() const;
    Result<void> write(std::span<const std::byte> bytes) const;
    Result<void> write(std::string_view bytes) const;
    Result<struct stat> status() const;

    /// Call this after writing: LTFS and network file systems report errors as late as close().
    Result<void> close();

private:
    int m_descriptor = -1;
};

/// The Result of a system call that has just returned `returnValue`: -1 means errno.
Result<void> checkSystemCall(long returnValue, std::string_view subject = {});

} // namespace orvane
