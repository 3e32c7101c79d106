#pragma once

#include "platform/Error.h"
#include "tapekit/catalog/TapeIdentity.h"
#include "tapekit/catalog/VersionCopy.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/types.h>

namespace orvane {

class QVTLTFSFileItem;

namespace catalog {

class CatalogListing;
class CatalogSnapshot;

/// What a write of a tape's catalogue did beside the catalogue itself.
struct CatalogWrite {
    /// Why the catalogue as it was is not kept in its history, when it is not.
    std::optional<Error> versionMissed;
};

/// Which of the file systems that hold catalogues take no hard links: each is found out once, by
/// the first version made there, and said once in the log. For any thread.
class LinkSupport {
public:
    bool takesLinks(dev_t device) const;
    void sawNoLinks(dev_t device, const Error& error);

private:
    mutable std::mutex m_mutex;
    std::unordered_set<dev_t> m_without;
};

/// One tape's offline catalogue, by its folder: it writes the catalogue, keeps each state that it
/// replaces as a version in the history, and owns the versions that are still being made once a
/// write has returned. Owned by TapeCatalogs. Any thread may call it: its calls take turns, and
/// wait for whatever of its own work they need.
class TapeCatalog {
public:
    TapeCatalog(std::string catalogPath, LinkSupport& links);
    /// Waits for the versions in the making, so that none is lost.
    ~TapeCatalog();
    TapeCatalog(const TapeCatalog&) = delete;
    TapeCatalog& operator=(const TapeCatalog&) = delete;

    const std::string& path() const { return m_path; }

    /// After an archive: the catalogue as it is becomes a new version, copied while this and what
    /// follows go on, and the catalogue is brought up to date in place where the tape changed (as
    /// for updateContent()). Without a catalogue, it is written whole. When no version can be
    /// made, the catalogue is written all the same. Fails only when the folder cannot be opened.
    Result<CatalogWrite> update(const QVTLTFSFileItem& tapeRoot,
                                const std::unordered_set<std::string>& changedFolders,
                                const std::unordered_set<std::string>& rewrittenFolders,
                                const std::function<void()>& onLeaf);

    /// After a mount: the catalogue moves into its history, and is written whole from the tape.
    Result<CatalogWrite> rewrite(const CatalogSnapshot& tape, const std::function<void()>& onLeaf);

    /// Makes the catalogue's folder, with the tape icon, when there is none.
    Result<void> create();

    /// Takes out the items that the tape turned out not to hold, by their paths below the tape's
    /// root as it stores them, with each folder that this leaves empty; nothing else.
    CatalogWrite removeItems(std::vector<std::string> tapePaths);

    /// Brings the folders of the listing back to what they held when it was taken.
    CatalogWrite restore(const CatalogListing& listing);

    /// Makes one element: a path below the catalogue in the names that it shows, the element's
    /// kind and times, and for a link the link to copy.
    using AddElement = std::function<Result<void>(
        const std::string& path, const struct stat& status, const std::string& sourcePath)>;
    /// Adds elements that an archive wrote, which `produce` hands to the AddElement it is given,
    /// without reading the tape. The catalogue as it was becomes a version first, as for update().
    /// Fails only when the folder cannot be made.
    Result<CatalogWrite> add(const std::function<void(const AddElement&)>& produce);

    /// Moves the catalogue into its history once every version in the making is there.
    Result<void> keepInHistory();

    /// Returns once no version is being made.
    void finish();

private:
    friend class TapeCatalogs;

    Result<void> makeFolder();
    void waitForVersions();
    std::optional<Error> startVersion();
    Result<VersionPlace> placeVersion();
    void removeLeftovers(const std::string& workFolder);
    void settle(const std::string& path, bool whole);

    std::mutex m_mutex;
    std::string m_path;
    LinkSupport& m_links;
    std::vector<std::unique_ptr<VersionCopy>> m_versions;
};

/// The catalogues of the tapes that this program writes, one object for each folder. Owned by the
/// drive manager for the program's life; its end waits for every version in the making. For any
/// thread.
class TapeCatalogs {
public:
    TapeCatalogs() = default;
    ~TapeCatalogs();
    TapeCatalogs(const TapeCatalogs&) = delete;
    TapeCatalogs& operator=(const TapeCatalogs&) = delete;

    TapeCatalog& forTape(const TapeIdentity& tape);
    /// Moves every catalogue of an erased tape into its history: each one with its barcode or,
    /// when it has none, the one of its name; each once its versions in the making are there.
    Result<void> retireCatalogsOfTape(const TapeIdentity& tape);
    /// Renames the tape's folder, its history and its links in media pools, once the versions of
    /// both names in the making are in their history.
    Result<void> renameCatalogFolder(const QString& barcode, const QString& oldName,
                                     const QString& newName);
    /// Links the tape's catalogue into the media pool of a spanning archive, which is made with
    /// its icon when there is none. A link that is there already is the same.
    Result<void> addToMediaPool(const QString& pool, const TapeIdentity& tape);

private:
    TapeCatalog& atPath(std::string path);
    void finish();

    std::mutex m_mutex;
    /// Pools link several tapes: a rename and an addition take turns on them.
    std::mutex m_pools;
    LinkSupport m_links;
    std::map<std::string, std::unique_ptr<TapeCatalog>> m_catalogs;
};

} // namespace catalog
} // namespace orvane
