#include "tapekit/catalog/QVLCatalogRecreator.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/NameComparison.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr auto kLegacyFolderName = "Catalogs.history";
constexpr auto kRetiredFolderName = "LegacyCatalogs.history -- remove if empty --";

template <typename T>
bool logIfFailed(const Result<T>& result, const QString& what)
{
    if (!result)
        systemLog(what + ": " + result.error().description);
    return result.has_value();
}

void retire(const std::string& legacyFolder)
{
    const std::string retired = joinPath(parentPath(legacyFolder), kRetiredFolderName);
    if (!logIfFailed(renameWithoutReplacing(legacyFolder, retired),
                     "Couldn't rename Legacy Catalogs folder"))
        return;
    logIfFailed(setHidden(retired, true), "Couldn't hide Legacy Catalogs folder");
    systemLog("Rename moot Catalog history, after successfully recreating the Catalogs.");
}

} // namespace

template <typename T>
bool QVLCatalogRecreator::check(const Result<T>& result, const QString& what)
{
    if (!result)
        m_error = result.error();
    return logIfFailed(result, what);
}

void QVLCatalogRecreator::recreateCatalogs()
{
    if (!itemExists(legacyCatalogFolder()))
        return;
    systemLog("Looking for legacy Catalogs and history...");
    recreateCatalogFromLegacyFolder();
    systemLog("Recreated Catalogs.");
}

void QVLCatalogRecreator::removeLegacyCatalogs()
{
    const std::string legacy = legacyCatalogFolder();
    if (!itemExists(legacy))
        return;

    if (containsEmptyDirectories(legacy))
        logIfFailed(removeRecursively(legacy), "Couldn't remove empty Legacy Catalogs folder");
    else if (m_error)
        systemLog(
            "Won't remove Legacy Catalogs due to an error that occurred when recreating the Catalogs: "
            + m_error->description);
    else
        retire(legacy);
}

std::string QVLCatalogRecreator::legacyCatalogFolder()
{
    return joinPath(applicationSupportDirectory(), kLegacyFolderName);
}

std::string QVLCatalogRecreator::applicationSupportDirectory()
{
    return places::dataFolder();
}

void QVLCatalogRecreator::recreateCatalogFromLegacyFolder()
{
    const std::string legacy = legacyCatalogFolder();
    auto folders = listDirectory(legacy);
    if (!check(folders, QString("Couldn't fetch contents of '%1'").arg(toQString(legacy)))
        || folders->empty())
        return;
    const std::string target = factoryUserDefaultCatalogLocation();
    if (!check(createDirectories(target), "Couldn't create a directory for the Catalogs"))
        return;

    // The first catalogue of a name becomes the current one, so later-named folders go first.
    std::erase_if(*folders, shouldSkipName);
    std::ranges::stable_sort(*folders, std::greater(), caseFoldedName);
    for (auto& folder : *folders)
        folder = joinPath(legacy, folder);
    moveCatalogs(*folders, target);
}

void QVLCatalogRecreator::moveCatalogs(const std::vector<std::string>& folders,
                                       const std::string& target)
{
    for (const auto& folder : folders) {
        const auto names = listDirectory(folder);
        if (!check(names, QString("Couldn't fetch catalogs in '%1'").arg(toQString(folder))))
            continue;

        for (const auto& name : *names) {
            const std::string from = joinPath(folder, name);
            const std::string to = joinPath(target, name);
            if (catalog::isHistoryPath(from) || isHiddenPath(from))
                continue;
            if (!itemExists(to))
                check(renameWithoutReplacing(from, to), "Couldn't move catalog");
            addHistoryFrom(from, to);
        }
    }
}

void QVLCatalogRecreator::addHistoryFrom(const std::string& legacyCatalog,
                                         const std::string& newCatalog)
{
    const std::string history = catalog::historyPath(newCatalog);
    if (!check(createDirectories(history),
               QString("Couldn't create catalog history in '%1'").arg(toQString(history))))
        return;
    check(setHidden(history, true),
          QString("Couldn't hide catalog history '%1'").arg(toQString(history)));

    if (itemExists(legacyCatalog))
        moveAsVersion(legacyCatalog, history);
    moveVersions(catalog::historyPath(legacyCatalog), history);
}

void QVLCatalogRecreator::moveAsVersion(const std::string& legacyCatalog,
                                        const std::string& history)
{
    const auto stamp = timestampForPath(legacyCatalog);
    if (stamp)
        moveIntoHistory(legacyCatalog, catalog::freeVersionPath(
                                           history, lastPathComponent(legacyCatalog), *stamp));
    else
        m_error = stamp.error();
}

void QVLCatalogRecreator::moveVersions(const std::string& legacyHistory, const std::string& history)
{
    for (const auto& name : listDirectory(legacyHistory).value_or(std::vector<std::string>())) {
        if (shouldSkipName(name))
            continue;
        if (itemExists(joinPath(history, name)))
            systemLog("History already exists: " + toQString(name));
        else
            moveIntoHistory(joinPath(legacyHistory, name), joinPath(history, name));
    }
}

void QVLCatalogRecreator::moveIntoHistory(const std::string& from, const std::string& to)
{
    check(renameWithoutReplacing(from, to), QString("Couldn't move catalog history in '%1' to '%2'")
                                                .arg(toQString(from), toQString(to)));
}

bool QVLCatalogRecreator::containsEmptyDirectories(const std::string& path)
{
    const auto names = listDirectory(path);
    return names && std::ranges::all_of(*names, [&](const std::string& name) {
               const std::string entry = joinPath(path, name);
               const auto status = linkStatus(entry);
               if (status && S_ISDIR(status->st_mode))
                   return containsEmptyDirectories(entry);
               return shouldSkipName(name);
           });
}

Result<std::string> QVLCatalogRecreator::timestampForPath(const std::string& path)
{
    auto stamp = catalog::timestamp(path);
    logIfFailed(
        stamp,
        QString(
            "QVLCatalogRecreator timestampForPath Couldn't get modification date for Catalog '%1'")
            .arg(toQString(lastPathComponent(path))));
    return stamp;
}

bool QVLCatalogRecreator::shouldSkipName(const std::string& name)
{
    return name == ".DS_Store" || name == kHiddenListName;
}

} // namespace orvane
