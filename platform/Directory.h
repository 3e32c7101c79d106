#pragma once

#include "platform/FileDescriptor.h"

#include <string>
#include <vector>

namespace orvane {

/// An open folder. Every `name` is one component inside it, and none is followed when it is a
/// symbolic link, so work below a Directory stays below it whatever happens to its path.
class Directory {
public:
    /// Links in `path` itself are followed.
    static Result<Directory> open(const std::string& path);

    int descriptor() const { return m_descriptor.get(); }

    Result<Directory> openDirectory(const std::string& name) const;
    Result<Directory> openOrCreateDirectory(const std::string& name, mode_t mode = 0700) const;
    Result<FileDescriptor> openFile(const std::string& name, int flags, mode_t mode = 0644) const;
    /// A new empty file, made without opening it. Fails with EEXIST when the name is taken.
    Result<void> createEmptyFile(const std::string& name, mode_t mode = 0644) const;

    /// All names but "." and "..", in the file system's order. A listing error is an error.
    Result<std::vector<std::string>> entries() const;

    Result<struct stat> status(const std::string& name) const;
    Result<std::string> readLink(const std::string& name) const;
    Result<void> createLink(const std::string& name, const std::string& target) const;
    Result<void> removeFile(const std::string& name) const;

    /// Fails with EEXIST when `newName` is taken.
    Result<void> renameWithoutReplacing(const std::string& name, const std::string& newName) const;

private:
    explicit Directory(FileDescriptor descriptor)
        : m_descriptor(std::move(descriptor))
    {}

    FileDescriptor m_descriptor;
};

} // namespace orvane
