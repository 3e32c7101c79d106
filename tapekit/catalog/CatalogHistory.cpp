#include "tapekit/catalog/CatalogHistory.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/UnfinishedVersions.h"

#include <QDateTime>

namespace orvane::catalog {

std::string historyPath(const std::string& catalogPath)
{
    return catalogPath + '.' + kHistoryExtension;
}

bool isHistoryPath(const std::string& path)
{
    return pathExtension(path) == kHistoryExtension;
}

std::string unfinishedVersionsPath(const std::string& catalogPath)
{
    return joinPath(parentPath(catalogPath), std::string(kUnfinishedVersionsName));
}

Result<std::string> timestamp(const std::string& path)
{
    return linkStatus(path).map([](const struct stat& status) {
        return QDateTime::fromSecsSinceEpoch(status.st_mtime)
            .toString("yyyyMMddHHmmss")
            .toStdString();
    });
}

std::string freeVersionPath(const std::string& history, const std::string& name,
                            const std::string& stamp)
{
    const std::string first = joinPath(history, name + '.' + stamp);
    std::string path = first;
    for (int number = 2; itemExists(path); ++number)
        path = first + ' ' + std::to_string(number);
    return path;
}

} // namespace orvane::catalog
