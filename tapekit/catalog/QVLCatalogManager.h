#pragma once

#include "platform/Error.h"
#include "tapekit/catalog/CatalogWrite.h"
#include "tapekit/catalog/TapeIdentity.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>

namespace orvane {

class QVTLTFSFileItem;
namespace catalog {
class CatalogSnapshot;
class TapeCatalog;
class TapeCatalogs;
} // namespace catalog
class QVLCatalogIconPruner;
namespace test {
struct CatalogWrites;
}

inline const std::string kQVLTapeCatalogFuseMountName = "LTO Archive";
inline const std::string kQVITapeNamelessString = "NOTAPENAME";

/// The offline catalogue: for each tape a folder that mirrors it with empty files, a hidden history
/// of its earlier states, and media pools of links to the tapes of a spanning transfer.
///
/// It keeps no state. Its names and the mount are for anyone; its writes are for the tape's
/// TapeCatalog alone, which calls them one at a time for each tape and keeps the versions whole.
/// Element paths must lie below catalogsRootPath(), and no link below a tape's folder is ever
/// followed.
class QVLCatalogManager {
public:
    /// An element's kind and its times, in whole seconds. Permissions are not mirrored.
    using Attributes = std::optional<struct stat>;

    QVLCatalogManager() = delete;

    static QString logName() { return "Update Tape Catalog"; }
    static QString logDescription() { return "Start..."; }
    static QString logResults() { return "Completed"; }

    // Locations and names

    static std::string catalogsRootPath();
    static Result<void> initCatalogRoot();
    /// "name (barcode)", always a single path component.
    static std::string catalogFolderWithName(const QString& name, const QString& serial);
    static std::string catalogFolderForTape(const catalog::TapeIdentity& tape);
    static std::string catalogPathForTape(const catalog::TapeIdentity& tape);
    static std::string catalogPathForTape(const QString& name, const QString& barcode);
    /// The same, but the root itself for an empty name.
    static std::string catalogPathForTapeWithName(const QString& name, const QString& serial);
    /// The tape that a path inside the catalogue mount belongs to.
    static std::optional<QString> tapeNameFromCatalogPath(const std::string& path);
    static void openCatalogFolderLocation();

    /// The element's kind and times, as a catalogue element is given them.
    static Result<struct stat> attributesForCatalogElementFromPath(const std::string& path);

    // The read-only mount. All but openCatalogFuseMountLocation() wait: not for the main thread.

    static bool mountCatalogRoot();
    /// Mounts in the background if need be, then shows the volume.
    static void openCatalogFuseMountLocation();
    static void mountAllCatalogs();
    static void unmountAllCatalogs();
    static void tearDown();

private:
    // Only a tape's TapeCatalog, and TapeCatalogs for the pools that link several tapes, write
    // inside a catalogue, its history or a pool: they keep each version whole. The pruner only
    // leaves its mark in the root, and the catalogue's tests reach these through CatalogWrites.
    friend class catalog::TapeCatalog;
    friend class catalog::TapeCatalogs;
    friend class QVLCatalogIconPruner;
    friend struct test::CatalogWrites;

    /// Called with a folder's path before the folder changes, and with `whole` before it goes.
    using BeforeChange = std::function<void(const std::string& path, bool whole)>;

    // Writing a tape's catalogue

    /// Mirrors a tape's tree into its catalogue folder and, unless the tape is empty, gives that
    /// the tape icon. Calls `onLeaf` for each leaf. Fails only when the folder cannot be made: an
    /// element that cannot be written is logged, passed over and returned among the lacks.
    static Result<catalog::CatalogWrite> writeCatalog(const QVTLTFSFileItem& tapeRoot,
                                                      const std::string& catalogPath,
                                                      const std::function<void()>& onLeaf = {});
    /// The same from a snapshot of the tape's tree.
    static Result<catalog::CatalogWrite> writeCatalog(const catalog::CatalogSnapshot& tape,
                                                      const std::string& catalogPath,
                                                      const std::function<void()>& onLeaf = {});

    /// Takes out of a tape's catalogue the items that the tape turned out not to hold, by their
    /// paths below the tape's root as it stores them: the element of each file or link, and each
    /// of these folders and of the folders that hold them that is then empty. A folder that still
    /// holds an element stays. Nothing outside `catalogPath` is touched, and no link is followed.
    /// `beforeChange` is told of each folder before an element in it goes, and of each folder
    /// that goes, as a whole. Returns the elements that could not be taken out.
    static catalog::CatalogWrite
    removeCatalogElementsForTapePaths(const std::string& catalogPath,
                                      std::vector<std::string> tapePaths,
                                      const BeforeChange& beforeChange = {});

    static Result<void> createCatalogFolderForPath(const std::string& path,
                                                   const Attributes& attributes = {});
    /// Replaces a file or link of that name.
    static Result<void> createCatalogFileForPath(const std::string& path,
                                                 const Attributes& attributes = {},
                                                 bool withIntermediateDirectories = true);
    static Result<void> createCatalogSymlinkFromTapePath(const std::string& tapePath,
                                                         const std::string& localPath,
                                                         const Attributes& attributes = {});
    /// A folder or an empty file, by the attributes' kind. A link is copied from `sourcePath`.
    static Result<void> createCatalogElementForPath(const std::string& path,
                                                    const struct stat& attributes,
                                                    const std::string& sourcePath = {});
    /// Sets the element's own times, never those of a link's target. A file or link that a version
    /// shares is replaced first, so that the version keeps its times.
    static Result<void> modifyFileAttributesAtPath(const std::string& path,
                                                   const struct stat& info);

    // History and renames

    /// Moves the tape's current catalogue, if it has one, into its history.
    static Result<void> refreshCatalogRootFolderWithMountedDrive(const QString& name,
                                                                 const QString& barcode);
    /// The same by the catalogue's folder: the version takes the first free name of its time.
    static Result<void> keepCatalogInHistory(const std::string& catalogPath);
    /// The catalogues of an erased tape: each one with its barcode or, when it has none, the one
    /// of its name.
    static std::vector<std::string> catalogsOfTape(const QString& name, const QString& barcode);
    /// Renames the tape's folder, its history and its links in media pools.
    static Result<void> renameCatalogFolderForDriveBarcode(const QString& barcode,
                                                           const QString& oldName,
                                                           const QString& newName);

    // Media pools

    static Result<void> createMediaPoolWithName(const QString& name,
                                                const Attributes& attributes = {});
    /// Links a tape's catalogue into the pool. Fails with EEXIST when it is there already.
    static Result<void> updateMediaPool(const QString& name, const std::string& catalogPath);
};

} // namespace orvane
