#include "tapekit/catalog/CatalogHistory.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/UnfinishedVersions.h"
#include "tapekit/content/HiddenNames.h"

#include <QDateTime>

#include <tuple>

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

Result<std::string> keepInHistory(const std::string& folder, const std::string& catalogPath,
                                  const std::string& stamp, WriteFaults* faults)
{
    const std::string history = historyPath(catalogPath);
    if (auto created = createDirectories(history); !created)
        return failure(created.error());
    // A history that cannot be hidden is only in view.
    std::ignore = setHidden(history, true);
    const std::string name = lastPathComponent(catalogPath);
    if (const int error = faultOf(faults, faults::Write::IntoHistory, name); error != 0)
        return posixFailure(error, history);
    for (;;) {
        std::string version = freeVersionPath(history, name, stamp);
        const auto moved = renameWithoutReplacing(folder, version);
        if (moved)
            return version;
        if (!moved.error().isPosix(EEXIST)) // another took the name meanwhile
            return failure(moved.error());
    }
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
