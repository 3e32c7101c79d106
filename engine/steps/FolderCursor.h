#pragma once

#include "platform/Directory.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane {

/// Where an item is, for the `*at` calls: a name below an open folder that someone else owns.
struct ItemPlace {
    int folder = AT_FDCWD;
    std::string name;
};

/// Finds items below an open root without following a link or leaving the root. It keeps the
/// folders of the last item open, so neighbours cost no lookup. For one thread at a time.
class FolderCursor {
public:
    /// Without a root: paths are taken as they stand, links and all.
    FolderCursor() = default;
    FolderCursor(Directory root, std::string_view rootPath);

    /// Links in `rootPath` itself are followed.
    static Result<FolderCursor> open(const std::string& rootPath);

    /// Another cursor on the same open root, for another thread.
    Result<FolderCursor> duplicate() const;

    /// The place stays valid until the next call. Folders that the cursor creates on the way are
    /// the user's alone (0700); a folder of a transfer's own takes its source's mode when copied.
    Result<ItemPlace> locate(std::string_view path);
    Result<ItemPlace> locateCreatingParents(std::string_view path);

    /// Makes sure that `path` is a folder.
    Result<void> createFolder(std::string_view path);

    /// Writes the root's whole file system to its medium.
    Result<void> flush() const;

private:
    enum class Missing { fail, create };

    struct OpenFolder {
        std::string name;
        Directory directory;
    };

    Result<std::vector<std::string>> namesBelowRoot(std::string_view path) const;
    Result<ItemPlace> locate(std::string_view path, Missing missing);
    Result<void> enter(const std::vector<std::string>& names, Missing missing);
    const Directory& innermost() const;

    std::optional<Directory> m_root;
    std::string m_rootPath;
    std::vector<OpenFolder> m_open;
};

} // namespace orvane
