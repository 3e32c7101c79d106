#include "tapekit/catalog/TapeCatalog.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/CatalogMirror.h"
#include "tapekit/catalog/FolderIcon.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/QVTLTFSFileItem.h"

#include <charconv>

#include <sys/stat.h>

namespace orvane::catalog {
namespace {

std::optional<dev_t> deviceOf(const std::string& path)
{
    const auto status = linkStatus(path);
    return status ? std::optional(status->st_dev) : std::nullopt;
}

/// Whether `entry` of the unfinished versions' folder is one of this catalogue's: its name, alone
/// or with a number.
bool isVersionOf(const std::string& entry, const std::string& name)
{
    if (entry == name)
        return true;
    if (!entry.starts_with(name + ' '))
        return false;
    const std::string_view number = std::string_view(entry).substr(name.size() + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() && end == number.data() + number.size();
}

} // namespace

bool LinkSupport::takesLinks(dev_t device) const
{
    const std::scoped_lock lock(m_mutex);
    return !m_without.contains(device);
}

void LinkSupport::sawNoLinks(dev_t device, const Error& error)
{
    const std::scoped_lock lock(m_mutex);
    if (m_without.insert(device).second)
        systemLog(QString("QVLCatalogManager The folder of the catalogues is on a file system "
                          "without hard links (%1), so each earlier version of a catalogue is "
                          "written out whole, which takes longer.")
                      .arg(error.toString()));
}

TapeCatalog::TapeCatalog(std::string catalogPath, LinkSupport& links)
    : m_path(std::move(catalogPath))
    , m_links(links)
{}

TapeCatalog::~TapeCatalog()
{
    finish();
}

Result<CatalogWrite> TapeCatalog::update(const QVTLTFSFileItem& tapeRoot,
                                         const std::unordered_set<std::string>& changedFolders,
                                         const std::unordered_set<std::string>& rewrittenFolders,
                                         const std::function<void()>& onLeaf)
{
    const std::scoped_lock lock(m_mutex);
    if (!isDirectory(m_path))
        return QVLCatalogManager::writeCatalog(tapeRoot, m_path, onLeaf).transform([] {
            return CatalogWrite();
        });
    CatalogWrite written{.versionMissed = startVersion()};
    return openFolder(m_path, Missing::Fail).transform([&](const Directory& mirror) {
        updateContent(tapeRoot, mirror, m_path, changedFolders, rewrittenFolders, onLeaf,
                      [this](const std::string& path, bool whole) { settle(path, whole); });
        if (tapeRoot.hasChildren())
            setFolderIcon(m_path, QVLCatalogMountController::tapeImage());
        return written;
    });
}

Result<CatalogWrite> TapeCatalog::rewrite(const CatalogSnapshot& tape,
                                          const std::function<void()>& onLeaf)
{
    const std::scoped_lock lock(m_mutex);
    CatalogWrite written;
    if (auto kept = QVLCatalogManager::keepCatalogInHistory(m_path); !kept) {
        logFailure("Error keeping the catalogue's earlier version", kept.error());
        written.versionMissed = kept.error();
        // What the tape no longer holds must leave the catalogue all the same; the versions that
        // are being made read it until they are whole.
        for (const auto& version : m_versions)
            std::ignore = version->wait(); // each logs its own failure
        m_versions.clear();
        if (const auto removed = removeRecursively(m_path); !removed)
            logFailure("Error removing an element", removed.error());
    }
    return QVLCatalogManager::writeCatalog(tape, m_path, onLeaf).transform([&] { return written; });
}

void TapeCatalog::finish()
{
    const std::scoped_lock lock(m_mutex);
    waitForVersions();
}

void TapeCatalog::waitForVersions()
{
    for (const auto& version : m_versions)
        std::ignore = version->wait(); // each logs its own failure
    m_versions.clear();
}

/// Starts the version of the catalogue as it is, and says why there is none when there is none.
std::optional<Error> TapeCatalog::startVersion()
{
    std::erase_if(m_versions, [](const auto& version) { return version->isDone(); });
    auto place = placeVersion();
    auto started = place.and_then([&](VersionPlace& where) {
        const dev_t device = deviceOf(parentPath(where.workPath)).value_or(0);
        where.links = m_links.takesLinks(device);
        return VersionCopy::start(std::move(where), [this, device](const Error& error) {
            m_links.sawNoLinks(device, error);
        });
    });
    if (!started) {
        logFailure("Error keeping the catalogue's earlier version", started.error());
        return started.error();
    }
    m_versions.push_back(*std::move(started));
    return std::nullopt;
}

/// Where the next version is made and kept. A version is made beside the tapes' folders, where
/// links to the catalogue's files can be made, and must then move into the history, which only a
/// history on the same file system allows: that is made sure of before anything is copied.
Result<VersionPlace> TapeCatalog::placeVersion()
{
    VersionPlace place{.catalogPath = m_path, .historyPath = historyPath(m_path)};
    auto stamp = timestamp(m_path);
    if (!stamp)
        return failure(stamp.error());
    place.stamp = *stamp;
    if (auto created = createDirectories(place.historyPath); !created)
        return failure(created.error());
    if (!isDirectory(place.historyPath))
        return posixFailure(ENOTDIR, place.historyPath);
    if (const auto hidden = setHidden(place.historyPath, true); !hidden)
        logFailure("Error updating hidden names", hidden.error());
    // Private, which is also how the read-only volume knows to leave it out.
    const std::string work = unfinishedVersionsPath(m_path);
    if (::mkdir(work.c_str(), 0700) != 0 && errno != EEXIST)
        return posixFailure(errno, work);
    const auto device = deviceOf(work);
    if (!device || device != deviceOf(place.historyPath))
        return posixFailure(EXDEV, place.historyPath);
    removeLeftovers(work);
    const std::string name = lastPathComponent(m_path);
    place.workPath = joinPath(work, name);
    for (int number = 2; itemExists(place.workPath); ++number)
        place.workPath = joinPath(work, name + ' ' + std::to_string(number));
    return place;
}

/// Removes what a version that was being made when the program last ended left of itself.
void TapeCatalog::removeLeftovers(const std::string& workFolder)
{
    const std::string name = lastPathComponent(m_path);
    for (const std::string& entry :
         listDirectory(workFolder).value_or(std::vector<std::string>())) {
        const std::string path = joinPath(workFolder, entry);
        if (!isVersionOf(entry, name) || std::ranges::any_of(m_versions, [&](const auto& version) {
                return version->workPath() == path;
            }))
            continue;
        if (const auto removed = removeRecursively(path); !removed)
            logFailure("Error removing an unfinished version", removed.error());
    }
}

void TapeCatalog::settle(const std::string& path, bool whole)
{
    for (const auto& version : m_versions) {
        // A version that fails says so itself when it ends; the catalogue goes on.
        std::ignore = version->settle(path, whole);
    }
}

TapeCatalogs::~TapeCatalogs()
{
    finish();
}

TapeCatalog& TapeCatalogs::forTape(const TapeIdentity& tape)
{
    return atPath(QVLCatalogManager::catalogPathForTape(tape));
}

TapeCatalog& TapeCatalogs::atPath(std::string path)
{
    const std::scoped_lock lock(m_mutex);
    auto& catalog = m_catalogs[path];
    if (!catalog)
        catalog = std::make_unique<TapeCatalog>(std::move(path), m_links);
    return *catalog;
}

Result<void> TapeCatalogs::retireCatalogsOfTape(const TapeIdentity& tape)
{
    Result<void> result;
    for (std::string& path : QVLCatalogManager::catalogsOfTape(tape.name, tape.barcode)) {
        if (auto moved = atPath(std::move(path)).keepInHistory(); !moved && result)
            result = std::move(moved);
    }
    return result;
}

Result<void> TapeCatalogs::renameCatalogFolder(const QString& barcode, const QString& oldName,
                                               const QString& newName)
{
    TapeCatalog& from = forTape({.name = oldName, .barcode = barcode});
    TapeCatalog& to = forTape({.name = newName, .barcode = barcode});
    if (&from == &to)
        return {};
    const std::scoped_lock lock(from.m_mutex, to.m_mutex, m_pools);
    // A version that is still being made would go into the history of the old name.
    from.waitForVersions();
    to.waitForVersions();
    return QVLCatalogManager::renameCatalogFolderForDriveBarcode(barcode, oldName, newName);
}

Result<void> TapeCatalogs::addToMediaPool(const QString& pool, const TapeIdentity& tape)
{
    const std::scoped_lock lock(m_pools);
    return QVLCatalogManager::createMediaPoolWithName(pool).and_then([&]() -> Result<void> {
        auto linked =
            QVLCatalogManager::updateMediaPool(pool, QVLCatalogManager::catalogPathForTape(tape));
        if (!linked && linked.error().isPosix(EEXIST)) // an earlier pass linked it
            return {};
        return linked;
    });
}

void TapeCatalogs::finish()
{
    const std::scoped_lock lock(m_mutex);
    for (const auto& [path, catalog] : m_catalogs)
        catalog->finish();
}

} // namespace orvane::catalog
