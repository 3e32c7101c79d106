#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace orvane::catalog {

/// What some folders of a tape's catalogue held at one moment: each element's kind, times and
/// link target. An archive takes one before it catalogues what it wrote, so that the catalogue can
/// be put back should the tape's index never hold that. A plain value, for any thread.
class TapeCatalog;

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
    /// changed since, and makes again the files and links that have gone. The content of a folder
    /// that has gone cannot be made again, so it stays gone. Nothing outside `catalogPath` is
    /// touched, and no link is followed.
    void restore(const std::string& catalogPath, const BeforeChange& beforeChange) const;

    struct Element {
        struct stat status {};
        std::string target; ///< A link's.
    };
    using Folder = std::map<std::string, Element>;

    /// By the decoded names of the folder's path below the catalogue; parents come first.
    std::map<std::vector<std::string>, Folder> m_folders;
};

} // namespace orvane::catalog
