#include "platform/Directory.h"

#include "platform/Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

Result<Directory> Directory::open(const std::string& path)
{
    return FileDescriptor::open(path, O_RDONLY | O_DIRECTORY).map([](FileDescriptor descriptor) {
        return Directory(std::move(descriptor));
    });
}

Result<Directory> Directory::openDirectory(const std::string& name) const
{
    return openFile(name, O_RDONLY | O_DIRECTORY).map([](FileDescriptor descriptor) {
        return Directory(std::move(descriptor));
    });
}

Result<Directory> Directory::openOrCreateDirectory(const std::string& name, mode_t mode) const
{
    if (::mkdirat(descriptor(), name.c_str(), mode) < 0 && errno != EEXIST)
        return posixFailure(errno, name);
    return openDirectory(name);
}

Result<FileDescriptor> Directory::openFile(const std::string& name, int flags, mode_t mode) const
{
    return FileDescriptor::openAt(descriptor(), name, flags | O_NOFOLLOW, mode);
}

Result<void> Directory::createEmptyFile(const std::string& name, mode_t mode) const
{
    // One call where an exclusive open and a close would be two: a catalogue makes millions.
    return checkSystemCall(::mknodat(descriptor(), name.c_str(), S_IFREG | mode, 0), name);
}

Result<std::vector<std::string>> Directory::entries() const
{
    // A descriptor of its own, since a listing moves the offset and the stream closes it.
    auto own = openFile(".", O_RDONLY | O_DIRECTORY);
    if (!own)
        return failure(own.error());
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::fdopendir(own->get()), &::closedir);
    if (!stream)
        return posixFailure(errno);
    own->release();

    std::vector<std::string> names;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (!entry && errno != 0)
            return posixFailure(errno);
        if (!entry)
            return names;
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    }
}

Result<struct stat> Directory::status(const std::string& name) const
{
    return linkStatus(name, descriptor());
}

Result<std::string> Directory::readLink(const std::string& name) const
{
    return orvane::readLink(name, descriptor());
}

Result<void> Directory::createLink(const std::string& name, const std::string& target) const
{
    return checkSystemCall(::symlinkat(target.c_str(), descriptor(), name.c_str()), name);
}

Result<void> Directory::removeFile(const std::string& name) const
{
    return checkSystemCall(::unlinkat(descriptor(), name.c_str(), 0), name);
}

Result<void> Directory::renameWithoutReplacing(const std::string& name,
                                               const std::string& newName) const
{
    return orvane::renameWithoutReplacing(name, newName, descriptor());
}

} // namespace orvane
