#include "tapekit/catalog/CatalogListing.h"

#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/content/LTFSEncoding.h"

#include <set>
#include <tuple>

namespace orvane::catalog {
namespace {

using Names = std::vector<std::string>;

/// The decoded names of a path below the tape's root; nothing when one cannot be an element's.
std::optional<Names> catalogNames(const std::string& tapePath)
{
    Names names;
    for (const std::string& name : pathComponents(tapePath)) {
        if (name == "." || name == "/")
            continue;
        names.push_back(decodedString(name));
        if (!isSinglePathComponent(names.back()))
            return std::nullopt;
    }
    return names;
}

/// Opens the folder afresh from the catalogue's own, following no link below that.
Result<Directory> openListed(const std::string& catalogPath, const Names& names)
{
    auto folder = Directory::open(catalogPath);
    for (auto name = names.begin(); folder && name != names.end(); ++name)
        folder = folder->openDirectory(*name);
    return folder;
}

std::string pathOf(const std::string& catalogPath, const Names& names, const std::string& name)
{
    std::string path = catalogPath;
    for (const std::string& folder : names)
        path = joinPath(path, folder);
    return joinPath(path, name);
}

bool isSame(const struct stat& before, const struct stat& now, const std::string& targetBefore,
            const Directory& folder, const std::string& name)
{
    if ((before.st_mode & S_IFMT) != (now.st_mode & S_IFMT))
        return false;
    if (S_ISDIR(now.st_mode))
        return true;
    if (before.st_mtime != now.st_mtime)
        return false;
    return !S_ISLNK(now.st_mode) || folder.readLink(name).value_or(std::string()) == targetBefore;
}

/// The element's path below the catalogue, as a lack names it.
std::string lackPath(const Names& names, const std::string& name)
{
    return pathOf({}, names, name);
}

void remove(const Directory& folder, const std::string& path, const std::string& name,
            const struct stat& status, CatalogWrite& written, const Names& names)
{
    const auto removed =
        S_ISDIR(status.st_mode) ? removeRecursively(path) : folder.removeFile(name);
    if (!removed) {
        logFailure("Error removing an element", removed.error());
        written.addLack(lackPath(names, name), removed.error());
    }
}

/// An element as it was listed, without its times.
Result<void> makeAgain(const Directory& folder, const std::string& name, const auto& element)
{
    if (S_ISDIR(element.status.st_mode))
        return createFolder(folder, name).transform([](const Directory&) {});
    if (S_ISLNK(element.status.st_mode))
        return folder.createLink(name, element.target);
    return createPlaceholder(folder, name);
}

} // namespace

CatalogListing CatalogListing::take(const std::string& catalogPath,
                                    const std::vector<std::string>& tapeFolders)
{
    std::set<Names> wanted;
    for (const std::string& tapeFolder : tapeFolders) {
        auto names = catalogNames(tapeFolder);
        if (!names)
            continue;
        // A new folder may have come on the way to one that changed.
        for (;;) {
            wanted.insert(*names);
            if (names->empty())
                break;
            names->pop_back();
        }
    }

    CatalogListing listing;
    for (const Names& names : wanted) {
        const auto folder = openListed(catalogPath, names);
        const auto entries = folder.and_then(&Directory::entries);
        if (!entries)
            continue;
        Folder& listed = listing.m_folders[names];
        for (const std::string& name : *entries) {
            const auto status = folder->status(name);
            if (!status)
                continue;
            Element& element = listed[name];
            element.status = *status;
            if (S_ISLNK(status->st_mode))
                element.target = folder->readLink(name).value_or(std::string());
        }
    }
    return listing;
}

CatalogWrite CatalogListing::restore(const std::string& catalogPath,
                                     const BeforeChange& beforeChange) const
{
    CatalogWrite written;
    // Parents come first, so a folder that has come since is gone before its own turn.
    for (const auto& [names, listed] : m_folders) {
        const auto folder = openListed(catalogPath, names);
        const auto entries = folder.and_then(&Directory::entries);
        if (!entries)
            continue;
        beforeChange(pathOf(catalogPath, names, {}), false);
        for (const std::string& name : *entries) {
            const auto status = folder->status(name);
            if (!status)
                continue;
            const auto before = listed.find(name);
            if (before == listed.end()
                || !isSame(before->second.status, *status, before->second.target, *folder, name)) {
                const std::string path = pathOf(catalogPath, names, name);
                if (S_ISDIR(status->st_mode))
                    beforeChange(path, true);
                remove(*folder, path, name, *status, written, names);
            }
        }
        // A folder that went with the items that left it empty comes back too, and its own
        // elements in their turn, since parents come first.
        for (const auto& [name, element] : listed) {
            const auto mode = element.status.st_mode;
            if ((!S_ISREG(mode) && !S_ISLNK(mode) && !S_ISDIR(mode)) || folder->status(name))
                continue;
            if (const auto made = makeAgain(*folder, name, element); !made)
                written.addLack(lackPath(names, name), made.error());
            else if (!S_ISDIR(mode))
                std::ignore = setTimes(*folder, name, element.status); // logs its failure
        }
    }
    // Taking elements out of a folder dates it, so the folders' own times come last.
    for (const auto& [names, listed] : m_folders) {
        const auto folder = openListed(catalogPath, names);
        if (!folder)
            continue;
        for (const auto& [name, element] : listed) {
            const auto status = folder->status(name);
            if (status && S_ISDIR(element.status.st_mode) && S_ISDIR(status->st_mode)
                && status->st_mtime != element.status.st_mtime) {
                beforeChange(pathOf(catalogPath, names, name), false);
                std::ignore = setTimes(*folder, name, element.status); // logs its failure
            }
        }
    }
    return written;
}

} // namespace orvane::catalog
