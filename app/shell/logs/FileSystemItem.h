#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane {

/// A file or folder that is listed on demand; nothing is cached. A plain value, for any thread.
class FileSystemItem {
public:
    /// The root may be a link to a folder. No link below it is followed.
    static FileSystemItem rootItemWithPath(std::string path);

    const std::string& fullPath() const { return m_fullPath; }
    /// The item's own name.
    const std::string& relativePath() const { return m_relativePath; }
    bool isFolder() const;

    /// In the file system's order; none for a file, or for a folder that cannot be read.
    std::vector<FileSystemItem> children() const;
    std::optional<FileSystemItem> childAtIndex(std::size_t index) const;
    /// -1 when there are none.
    int numberOfChildren() const;

private:
    FileSystemItem(std::string fullPath, bool isRoot);

    std::string m_fullPath;
    std::string m_relativePath;
    bool m_isRoot;
};

} // namespace orvane
