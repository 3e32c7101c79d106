#include "tapekit/catalog/CatalogedContent.h"

#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/catalog/QVLCatalogManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace orvane {
namespace {

/// A media pool holds nothing but links to the tape folders beside it, each named like its target.
bool isMediaPool(const Directory& folder, const std::vector<std::string>& names,
                 const std::string& root)
{
    return !names.empty() && std::ranges::all_of(names, [&](const std::string& name) {
        return folder.readLink(name) == joinPath(root, name);
    });
}

std::optional<CatalogedContent> contentOf(Directory root, const std::string& catalogRoot)
{
    std::vector<Directory> pending;
    pending.push_back(std::move(root));
    CatalogedContent content;
    bool isTop = true;
    while (!pending.empty()) {
        const Directory folder = std::move(pending.back());
        pending.pop_back();
        const auto names = folder.entries();
        if (!names)
            continue;
        if (std::exchange(isTop, false) && isMediaPool(folder, *names, catalogRoot))
            return std::nullopt;
        for (const std::string& name : *names) {
            const auto status = folder.status(name);
            if (!status)
                continue;
            if (!S_ISDIR(status->st_mode))
                ++content.files;
            else if (auto below = folder.openDirectory(name))
                pending.push_back(std::move(*below));
        }
    }
    return content;
}

} // namespace

std::optional<CatalogedContent> CatalogedContent::forTape(const QString& name,
                                                          const QString& barcode)
{
    if (barcode.isEmpty())
        return std::nullopt;
    const std::string root = catalogLocation();
    const std::string own = QVLCatalogManager::catalogFolderWithName(name, barcode);
    // Every name gives the same ending for one barcode.
    const std::string nameless = QVLCatalogManager::catalogFolderWithName({}, barcode);
    const std::string ending = nameless.substr(kQVITapeNamelessString.size());

    std::string chosen;
    struct timespec newest {};
    for (const std::string& folder : listDirectory(root).value_or(std::vector<std::string>())) {
        if (folder.size() <= ending.size() || !folder.ends_with(ending))
            continue;
        const auto status = linkStatus(joinPath(root, folder));
        if (!status || !S_ISDIR(status->st_mode))
            continue;
        const auto changed = status->st_mtim;
        if (folder == own) {
            chosen = folder;
            break;
        }
        if (chosen.empty() || changed.tv_sec > newest.tv_sec
            || (changed.tv_sec == newest.tv_sec && changed.tv_nsec > newest.tv_nsec)) {
            chosen = folder;
            newest = changed;
        }
    }
    if (chosen.empty())
        return std::nullopt;
    auto folder = Directory::open(joinPath(root, chosen));
    return folder ? contentOf(std::move(*folder), root) : std::nullopt;
}

} // namespace orvane
