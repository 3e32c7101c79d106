#pragma once

#include "platform/Files.h"
#include "platform/Paths.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvane::test {

/// What of an element a listing shows beside its path, kind and link target.
struct Shown {
    /// Each file's and link's inode, which tells a version's own element from the catalogue's.
    bool inodes = false;
    /// The folders' times, which a write that replaces elements in them moves.
    bool folderTimes = true;
};

/// Every element below the folder, one line each, in order: "path | kind | time | inode", with 0
/// for what is not shown.
inline std::vector<std::string> elementsOf(const std::string& folder, Shown shown = {})
{
    std::vector<std::string> lines;
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat& status, bool&) {
        const bool isFolder = S_ISDIR(status.st_mode);
        const std::string kind = S_ISLNK(status.st_mode) ? "link to " + *readLink(path)
                                 : isFolder              ? "folder"
                                                         : "file";
        lines.push_back(fmt::format("{} | {} | {} | {}", *pathRelativeTo(path, folder), kind,
                                    isFolder && !shown.folderTimes ? 0 : status.st_mtime,
                                    shown.inodes && !isFolder ? status.st_ino : 0));
    });
    std::ranges::sort(lines);
    return lines;
}

} // namespace orvane::test
