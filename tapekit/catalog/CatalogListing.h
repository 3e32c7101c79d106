#pragma once

#include "tapekit/catalog/CatalogWrite.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace orvane::catalog {

class TapeCatalog;

/// What some folders of a tape's catalogue held at one moment: each element's kind, times and
/// link target. An archive takes one before it catalogues what it wrote, so that the catalogue can
/// be put back should the tape's index never hold that. A plain value, for any thread.
class CatalogListing {
public:
    /// Lists the folders, by their paths below the tape's root as the tape stores them, and every
    /// folder on the way to them, as the catalogue at `catalogPath` has them now. A folder that the
    /// catalogue lacks is not listed.
    static CatalogListing take(const std::string& catalogPath,
                               const std::vector<std::string>& tapeFolders);

    bool isEmpty() const { return m_folders.empty(); }

private:
    friend class TapeCatalog; // which alone writes the catalogue

    /// Called with a folder's path before the folder changes, and with `whole` before it goes.
    using BeforeChange = std::function<void(const std::string& path, bool whole)>;

    /// Brings each listed folder back to what it held: takes out every element that has come or
    /// changed since, and makes again the elements that have gone, and what was listed in a
    /// folder that went. Says what it could not take out or make again. Nothing outside
    /// `catalogPath` is touched, and no link is followed.
    CatalogWrite restore(const std::string& catalogPath, const BeforeChange& beforeChange) const;

    struct Element {
        struct stat status {};
        std::string target; ///< A link's.
    };
    using Folder = std::map<std::string, Element>;

    /// By the decoded names of the folder's path below the catalogue; parents come first.
    std::map<std::vector<std::string>, Folder> m_folders;
};

} // namespace orvane::catalog
