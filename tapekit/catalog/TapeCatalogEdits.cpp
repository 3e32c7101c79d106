// The writes of a tape's catalogue that are no pass over the tape: its folder, the items that an
// archive adds from its records alone, the items that the tape's index turned out to lack, and its
// move into the history. Each keeps the rule of the versions as update() does: the versions in the
// making take a folder before it changes, and elements are replaced, never changed.

#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogListing.h"
#include "tapekit/catalog/FolderIcon.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/catalog/TapeCatalog.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace orvane::catalog {

Result<void> TapeCatalog::create()
{
    const std::scoped_lock lock(m_mutex);
    return makeFolder();
}

Result<void> TapeCatalog::makeFolder()
{
    if (isDirectory(m_path))
        return {};
    return createDirectories(m_path).map(
        [&] { setFolderIcon(m_path, QVLCatalogMountController::tapeImage()); });
}

CatalogWrite TapeCatalog::removeItems(std::vector<std::string> tapePaths)
{
    const std::scoped_lock lock(m_mutex);
    const auto use = useWork();
    const CatalogState before = beginChange();
    auto written = QVLCatalogManager::removeCatalogElementsForTapePaths(
        m_path, std::move(tapePaths),
        [this](const std::string& path, bool whole) { settle(path, whole); });
    markWritten();
    endChange(before, written);
    return written;
}

CatalogWrite TapeCatalog::restore(const CatalogListing& listing)
{
    const std::scoped_lock lock(m_mutex);
    const CatalogState before = beginChange();
    auto written = listing.restore(
        m_path, [this](const std::string& path, bool whole) { settle(path, whole); });
    markWritten();
    endChange(before, written);
    return written;
}

Result<CatalogWrite> TapeCatalog::add(const std::function<void(const AddElement&)>& produce)
{
    const std::scoped_lock lock(m_mutex);
    const auto use = useWork();
    CatalogWrite written;
    // Only a whole catalogue is a state of the tape, which its history keeps.
    if (isDirectory(m_path) && state().isWhole())
        written.versionMissed = startVersion();
    else if (auto made = makeFolder(); !made)
        return failure(made.error());

    const CatalogState before = beginChange();
    produce([this, &written](const std::string& relative, const struct stat& status,
                             const std::string& sourcePath) -> Result<void> {
        // Each folder on the way may gain an entry, and a folder's own times change.
        std::string folder = m_path;
        settle(folder, false);
        const std::vector<std::string> names = pathComponents(relative);
        for (std::size_t step = 0; step + 1 < names.size(); ++step) {
            folder = joinPath(folder, names[step]);
            settle(folder, false);
        }
        const std::string path = joinPath(m_path, relative);
        if (S_ISDIR(status.st_mode))
            settle(path, false);
        auto made = QVLCatalogManager::createCatalogElementForPath(path, status, sourcePath);
        if (!made)
            written.addLack(relative, made.error());
        return made;
    });
    markWritten();
    endChange(before, written);
    return written;
}

} // namespace orvane::catalog
