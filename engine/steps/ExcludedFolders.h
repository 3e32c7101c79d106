#pragma once

#include "tapekit/content/QVTLTFSFileItem.h"

#include <string>
#include <vector>

namespace orvane {

/// The folders that an archive never enters and lists as skipped instead. An immutable value.
class ExcludedFolders {
public:
    explicit ExcludedFolders(const std::vector<std::string>& paths = {});

    /// The tape mounts, the catalogue mount and the segment folder: archiving them would copy a
    /// tape onto itself, or empty placeholders in the name of real files.
    static ExcludedFolders ofThisProgram();

    /// `path` must be free of links.
    bool containsResolvedPath(std::string_view path) const;

    /// Whether the item lies in one of the folders, or is a volume's unreadable lost+found.
    bool excludes(const QVTLTFSFileItem& item) const;

private:
    std::vector<std::string> m_paths;
};

} // namespace orvane
