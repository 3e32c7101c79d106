#include "tapekit/catalog/QVLCatalogIconPruner.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/FolderIcon.h"
#include "tapekit/catalog/QVLCatalogManager.h"

#include <algorithm>
#include <tuple>

namespace orvane {
namespace {

constexpr auto kMarkerName = ".pruned";

std::string inCatalogRoot(const std::string& name)
{
    return joinPath(QVLCatalogManager::catalogsRootPath(), name);
}

} // namespace

void QVLCatalogIconPruner::pruneCatalogVersionIcons() const
{
    const std::string root = QVLCatalogManager::catalogsRootPath();
    const auto names = listDirectory(root);
    if (!names) {
        systemLog(QString("Couldn't fetch contents of '%1': %2")
                      .arg(toQString(root), names.error().description));
        return;
    }
    if (pruneFileFoundInDirectoryContents(*names))
        return;
    pruneCatalogIcons(*names);
    createPruneFile();
}

void QVLCatalogIconPruner::pruneCatalogIcons(const std::vector<std::string>& names) const
{
    for (const auto& name : names) {
        if (shouldSkipType(pathExtension(name)))
            continue;
        const std::string history = inCatalogRoot(name);
        for (const auto& version : listDirectory(history).value_or(std::vector<std::string>()))
            removeFolderIcon(joinPath(history, version));
    }
}

void QVLCatalogIconPruner::createPruneFile() const
{
    // Without the marker the icons are pruned once more next time, which changes nothing.
    std::ignore = QVLCatalogManager::createCatalogFileForPath(inCatalogRoot(kMarkerName));
}

bool QVLCatalogIconPruner::pruneFileFoundInDirectoryContents(const std::vector<std::string>& names)
{
    return std::ranges::find(names, kMarkerName) != names.end();
}

bool QVLCatalogIconPruner::shouldSkipType(const std::string& extension)
{
    return extension != catalog::kHistoryExtension;
}

} // namespace orvane
