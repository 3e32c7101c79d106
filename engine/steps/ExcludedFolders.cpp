#include "engine/steps/ExcludedFolders.h"

#include "engine/record/ContentSegments.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/drives/QVTLTODriveManager.h"

#include <algorithm>

namespace orvane {

namespace {

/// A dead mount cannot be resolved, but the folder that holds it can.
std::string resolvedAsFarAsPossible(const std::string& path)
{
    if (auto resolved = resolvedPath(path))
        return std::move(*resolved);
    const std::string parent = parentPath(path);
    return joinPath(resolvedPath(parent).value_or(parent), lastPathComponent(path));
}

bool isUnreadableLostAndFound(const QVTLTFSFileItem& item)
{
    return item.errorNumber() == EACCES && item.name() == "lost+found"
           && mountAt(resolvedAsFarAsPossible(parentPath(item.path())));
}

} // namespace

ExcludedFolders::ExcludedFolders(const std::vector<std::string>& paths)
{
    std::ranges::transform(paths, std::back_inserter(m_paths), resolvedAsFarAsPossible);
}

ExcludedFolders ExcludedFolders::ofThisProgram()
{
    return ExcludedFolders({QVTLTODriveManager::mountsPath(),
                            QVLCatalogMountController::mountsFolder(),
                            ContentSegments::contentSegmentBinariesDirectory()});
}

bool ExcludedFolders::containsResolvedPath(std::string_view path) const
{
    return std::ranges::any_of(
        m_paths, [&](const std::string& folder) { return isAtOrBelow(path, folder); });
}

bool ExcludedFolders::excludes(const QVTLTFSFileItem& item) const
{
    // The walk enters no excluded folder, so any other file lies outside them.
    if (!item.isDirectory() && !item.isSelectionRoot())
        return false;
    return isUnreadableLostAndFound(item)
           || containsResolvedPath(resolvedAsFarAsPossible(item.path()));
}

} // namespace orvane
