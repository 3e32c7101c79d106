#include "platform/FileDescriptor.h"

#include <array>

#include <unistd.h>

namespace orvane {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    const FileDescriptor replaced(std::exchange(m_descriptor, other.release()));
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

Result<FileDescriptor> FileDescriptor::open(const std::string& path, int flags, mode_t mode)
{
    return openAt(AT_FDCWD, path, flags, mode);
}

Result<FileDescriptor> FileDescriptor::openAt(int directory, const std::string& name, int flags,
                                              mode_t mode)
{
    const int descriptor =
        TEMP_FAILURE_RETRY(::openat(directory, name.c_str(), flags | O_CLOEXEC, mode));
    if (descriptor < 0)
        return posixFailure(errno, name);
    return FileDescriptor(descriptor);
}

Result<std::size_t> FileDescriptor::read(std::span<std::byte> buffer, std::size_t untilTheEnd) const
{
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const auto rest = buffer.subspan(filled);
        const ssize_t count = TEMP_FAILURE_RETRY(::read(m_descriptor, rest.data(), rest.size()));
        if (count < 0)
            return posixFailure(errno);
        if (count == 0)
            break;
        filled += count;
        // The file has grown meanwhile when a read fills the rest instead.
        if (filled == untilTheEnd)
            break;
    }
    return filled;
}

Result<std::string> FileDescriptor::readToEnd() const
{
    std::string content;
    std::array<char, 64 * 1024> chunk;
    while (true) {
        const auto count = read(std::as_writable_bytes(std::span(chunk)));
        if (!count)
            return failure(count.error());
        content.append(chunk.data(), *count);
        if (*count < chunk.size())
            return content;
    }
}

Result<void> FileDescriptor::write(std::span<const std::byte> bytes) const
{
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::write(m_descriptor, bytes.data(), bytes.size()));
        if (count <= 0)
            return posixFailure(count < 0 ? errno : EIO);
        bytes = bytes.subspan(count);
    }
    return {};
}

Result<void> FileDescriptor::write(std::string_view bytes) const
{
    return write(std::as_bytes(std::span(bytes)));
}

Result<struct stat> FileDescriptor::status() const
{
    struct stat status = {};
    return checkSystemCall(::fstat(m_descriptor, &status)).map([&] { return status; });
}

Result<void> FileDescriptor::close()
{
    return *this ? checkSystemCall(::close(release())) : Result<void>();
}

Result<void> checkSystemCall(long returnValue, std::string_view subject)
{
    if (returnValue < 0)
        return posixFailure(errno, subject);
    return {};
}

} // namespace orvane
