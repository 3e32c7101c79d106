#pragma once

#include "platform/Directory.h"

#include <unordered_set>

namespace orvane {

/// The file in which a folder lists, one to a line, the entries that file managers do not show.
inline const std::string kHiddenListName = ".hidden";

/// Which entries of one folder are hidden: those with a leading dot, and those that it lists.
class HiddenNames {
public:
    /// For a folder that is known to have no list.
    HiddenNames() = default;
    explicit HiddenNames(const Directory& folder);

    bool hides(const std::string& name) const;

private:
    std::unordered_set<std::string> m_listed;
};

bool isHiddenPath(const std::string& path);

/// Adds the item to its folder's list, or takes it off. Any thread may call this.
Result<void> setHidden(const std::string& path, bool hidden);

/// Adds the items of one folder to its list at once.
Result<void> hideInFolder(const std::string& folder, const std::vector<std::string>& names);

} // namespace orvane
