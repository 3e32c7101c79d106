#pragma once

#include "platform/Error.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogState.h"
#include "tapekit/catalog/CatalogWrite.h"
#include "tapekit/catalog/StateFile.h"
#include "tapekit/catalog/TapeIdentity.h"
#include "tapekit/catalog/VersionCopy.h"
#include "tapekit/catalog/WorkFolder.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/types.h>

namespace orvane {

class QVTLTFSFileItem;

namespace catalog {

class CatalogListing;
class CatalogSnapshot;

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

/// Told of each change of a catalogue's state, by the catalogue's path, on the writer's thread.
using StateChanged = std::function<void(const std::string& catalogPath, const CatalogState& state)>;

/// What the catalogues of one program share: which file systems take links, the work folder, and
/// who hears of their states.
struct SharedCatalogState {
    LinkSupport links;
    WorkFolder work;
    StateChanged stateChanged;
    WriteFaults faults;
};

/// One tape's offline catalogue, by its folder, and the one way in to it and its history: every
/// write of them goes through here, which keeps the rule that keeps each version whole (settle the
/// version first, copy a folder into it before that folder changes, replace elements and never
/// change them) and puts a catalogue in place whole or not at all. Each write returns what it
/// could not write (CatalogWrite), which the caller must say where the user looks.
///
/// Owned by TapeCatalogs. Any thread may call it: its calls take turns, and wait for whatever of
/// their own work they need.
class TapeCatalog {
public:
    TapeCatalog(std::string catalogPath, SharedCatalogState& shared);
    /// Waits for the versions in the making, so that none is lost.
    ~TapeCatalog();
    TapeCatalog(const TapeCatalog&) = delete;
    TapeCatalog& operator=(const TapeCatalog&) = delete;

    const std::string& path() const { return m_path; }

    /// Whether the catalogue is whole, and what it lacks when it is not, as its writes have left
    /// it, also in an earlier run of the program. The one answer to that question: a catalogue that
    /// is not whole is no version of the history, and whoever speaks of the catalogue says what
    /// this says. Answers at once, also while a write is under way.
    CatalogState state() const;

    /// After an archive: the catalogue as it is becomes a new version, copied while this and what
    /// follows go on, and the catalogue is brought up to date in place where the tape changed
    /// (updateContent()); without a catalogue, it is written whole. When no version can be made,
    /// the catalogue is written all the same. The version is in the result while it is being made,
    /// to hear of a failure that comes once this has returned; one that came before is in
    /// versionMissed. The versions in the making copy only what a write settles until the result's
    /// versionHold is let go of. Fails only when the folder cannot be opened.
    Result<CatalogWrite> update(const QVTLTFSFileItem& tapeRoot,
                                const std::unordered_set<std::string>& changedFolders,
                                const std::unordered_set<std::string>& rewrittenFolders,
                                const std::function<void()>& onLeaf);

    /// After a mount: the new catalogue is written whole beside the old one and then swapped in,
    /// and the old one moves into the history, so that a kill at any moment leaves a whole one in
    /// place. Fails only when nothing could be written.
    Result<CatalogWrite> rewrite(const CatalogSnapshot& tape, const std::function<void()>& onLeaf);

    /// Makes the catalogue's folder, with the tape icon, when there is none.
    Result<void> create();

    /// Takes out the items that the tape turned out not to hold, by their paths below the tape's
    /// root as it stores them, with each folder that this leaves empty; nothing else. The
    /// versions in the making keep them. Returns what could not be taken out.
    CatalogWrite removeItems(std::vector<std::string> tapePaths);

    /// Brings the folders of the listing back to what they held when it was taken, also one that
    /// has gone since. Returns what could not be taken out or made again.
    CatalogWrite restore(const CatalogListing& listing);

    /// Makes one element: a path below the catalogue in the names that it shows, the element's
    /// kind and times, and for a link the link to copy.
    using AddElement = std::function<Result<void>(
        const std::string& path, const struct stat& status, const std::string& sourcePath)>;
    /// Adds elements that an archive wrote, which `produce` hands to the AddElement it is given,
    /// without reading the tape. The catalogue as it was becomes a version first, as for update().
    /// Fails only when the folder cannot be made.
    Result<CatalogWrite> add(const std::function<void(const AddElement&)>& produce);

    /// Moves the catalogue into its history once every version in the making is there; one that
    /// an update was cut short in is no state of the tape, and goes.
    Result<void> keepInHistory();

    /// Returns once no version is being made.
    void finish();

private:
    friend class TapeCatalogs;

    Result<void> makeFolder();
    void waitForVersions();
    std::optional<Error> startVersion();
    Result<VersionPlace> placeVersion();
    Result<CatalogWrite> writeAside(const CatalogSnapshot& tape,
                                    const std::function<void()>& onLeaf);
    CatalogWrite swapIn(CatalogWrite written, bool hasContent);
    /// Each write that makes a part of the work folder holds one while it is at work.
    WorkFolder::Use useWork();
    void settle(const std::string& path, bool whole);
    void markWritten();
    /// The folders that an update in place made again, which it has the lacks of: each by its path
    /// below the catalogue, with whether it went whole.
    using MadeAgain = std::vector<std::pair<std::string, bool>>;
    /// The state before a change in place, which is then under way.
    CatalogState beginChange();
    /// Leaves the state of what the change began from, less what it made again, with its lacks.
    void endChange(const CatalogState& before, const CatalogWrite& written,
                   const MadeAgain& madeAgain = {});
    StoredState stored() const;
    void setState(StoredState stored);

    std::mutex m_mutex;
    std::string m_path;
    SharedCatalogState& m_shared;
    mutable std::mutex m_stateMutex;
    StoredState m_stored;
    const std::shared_ptr<VersionHolds> m_holds = std::make_shared<VersionHolds>();
    std::vector<std::unique_ptr<VersionCopy>> m_versions;
};

/// The catalogues of the tapes that this program writes, one object for each folder, and the way
/// in to what links several of them: renames, retiring a tape's catalogues, and the media pools.
/// Owned by the drive manager for the program's life; its end waits for every version in the
/// making. Before the first catalogue of a root is handed out, what a program that ended left
/// unfinished there is completed or removed (WorkFolder::recover()). For any thread.
class TapeCatalogs {
public:
    TapeCatalogs() = default;
    ~TapeCatalogs();
    TapeCatalogs(const TapeCatalogs&) = delete;
    TapeCatalogs& operator=(const TapeCatalogs&) = delete;

    TapeCatalog& forTape(const TapeIdentity& tape);
    /// Completes or removes what a program that ended left unfinished in the catalogue root, at
    /// start-up, so that no write waits for it.
    void recover();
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

    /// Who hears of each change of a catalogue's state, from the writer's thread; set before the
    /// first write.
    void setStateObserver(StateChanged observer);

    /// The faults that the writes of these catalogues meet, which a test injects.
    WriteFaults& faults() { return m_shared.faults; }

private:
    TapeCatalog& atPath(std::string path);
    void recoverRoot(const std::string& root);
    void finish();

    std::mutex m_mutex;
    /// Pools link several tapes: a rename and an addition take turns on them.
    std::mutex m_pools;
    SharedCatalogState m_shared;
    std::mutex m_recovering;
    std::set<std::string> m_recovered;
    std::map<std::string, std::unique_ptr<TapeCatalog>> m_catalogs;
};

} // namespace catalog
} // namespace orvane
