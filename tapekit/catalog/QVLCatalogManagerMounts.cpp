#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/content/HiddenNames.h"

namespace orvane {
namespace {

using Controller = QVLCatalogMountController;

std::vector<std::string> visiblePathsIn(const std::string& path)
{
    const auto folder = Directory::open(path);
    if (!folder)
        return {};

    const HiddenNames hidden(*folder);
    std::vector<std::string> paths;
    for (const auto& name : folder->entries().value_or(std::vector<std::string>())) {
        if (!hidden.hides(name))
            paths.push_back(joinPath(path, name));
    }
    return paths;
}

} // namespace

void QVLCatalogManager::openCatalogFolderLocation()
{
    if (initCatalogRoot())
        desktop::openPath(catalogsRootPath());
}

bool QVLCatalogManager::mountCatalogRoot()
{
    if (!Controller::isFuseFileSystemAvailable()) {
        systemLog(
            "QVLCatalogManager mountCatalogRoot ERROR: Can't find a Fuse FS for mounting directories "
            "(please install `catalogfs`)");
        return false;
    }
    return Controller::mountCatalogAtPath(catalogsRootPath(), kQVLTapeCatalogFuseMountName);
}

void QVLCatalogManager::openCatalogFuseMountLocation()
{
    runInBackground([] {
        if (initCatalogRoot() && mountCatalogRoot())
            desktop::openPath(joinPath(Controller::mountsFolder(), kQVLTapeCatalogFuseMountName));
    });
}

void QVLCatalogManager::mountAllCatalogs()
{
    for (const auto& path : visiblePathsIn(catalogsRootPath()))
        Controller::mountCatalogAtPath(path);
}

void QVLCatalogManager::unmountAllCatalogs()
{
    for (const auto& mountPoint : visiblePathsIn(Controller::mountsFolder()))
        Controller::unmountCatalogAtPath(mountPoint);
}

void QVLCatalogManager::tearDown()
{
    unmountAllCatalogs();
}

} // namespace orvane
