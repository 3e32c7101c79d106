#pragma once

#include <string>
#include <vector>

namespace orvane {

/// Takes the icons that earlier versions gave to every history folder's entries off again, once:
/// a marker file in the catalogue root stops it for good. Runs at start-up, off the main thread.
class QVLCatalogIconPruner {
public:
    void pruneCatalogVersionIcons() const;

private:
    void pruneCatalogIcons(const std::vector<std::string>& names) const;
    void createPruneFile() const;
    static bool pruneFileFoundInDirectoryContents(const std::vector<std::string>& names);
    static bool shouldSkipType(const std::string& extension);
};

} // namespace orvane
