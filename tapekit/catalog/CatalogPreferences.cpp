#include "tapekit/catalog/CatalogPreferences.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "platform/UserDefaults.h"

#include <unistd.h>

namespace orvane {

std::string catalogLocation()
{
    std::string location =
        UserDefaults::standard().stringForKey(kQVTLTODefaultsCatalogLocation).toStdString();
    if (!canSaveCatalogLocation(location)) {
        location = factoryUserDefaultCatalogLocation();
        UserDefaults::standard().setValue(kQVTLTODefaultsCatalogLocation, toQString(location));
    }
    return location;
}

void setCatalogLocation(const std::string& path)
{
    if (canSaveCatalogLocation(path))
        UserDefaults::standard().setValue(kQVTLTODefaultsCatalogLocation, toQString(path));
}

std::string catalogName()
{
    return lastPathComponent(catalogLocation());
}

bool canSaveCatalogLocation(const std::string& path)
{
    return isDirectory(path) && ::access(path.c_str(), W_OK) == 0;
}

std::string factoryUserDefaultCatalogLocation()
{
    return joinPath(qvi_applicationSupportDirectory().value_or(places::dataFolder()),
                    kQVTapeCatalogDirectoryName);
}

} // namespace orvane
