#include "tapekit/catalog/QVLCatalogManager.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/CatalogMirror.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/catalog/CatalogState.h"
#include "tapekit/catalog/FolderIcon.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/catalog/UnfinishedVersions.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/LTFSEncoding.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace orvane {
namespace {

using catalog::Missing;
using namespace std::string_view_literals;

/// Tape names, barcodes and pool labels are anyone's text; none of them may step out of the root,
/// nor take a name that the program keeps for itself there.
std::string asPathComponent(const QString& text)
{
    const bool isPathStep = text == "." || text == ".."
                            || text == toQString(catalog::kUnfinishedVersionsName)
                            || text == toQString(catalog::kCatalogStatesName)
                            || text == ".pruned"; // the icon pruner's mark
    return stringByAddingPercentEncodingForUnicodeChars(text.toStdString(),
                                                        isPathStep ? "."sv : "/\0"sv);
}

std::string mediaPoolPath(const QString& name)
{
    return joinPath(catalogLocation(), asPathComponent(name));
}

/// Runs `make` with the element's folder and name, then gives the element its times.
template <typename Make>
Result<void> makeElement(const std::string& path, Missing missing,
                         const QVLCatalogManager::Attributes& attributes, Make make)
{
    const std::string name = lastPathComponent(path);
    if (!isSinglePathComponent(name))
        return posixFailure(EINVAL, path);
    const auto parent = catalog::openFolder(parentPath(path), missing);
    if (!parent)
        return failure(parent.error());
    if (const auto made = make(*parent, name); !made)
        return failure(made.error());
    return attributes ? catalog::setTimes(*parent, name, *attributes) : Result<void>();
}

/// A history that cannot be hidden is only in view: logged, and the catalogue goes on.
void hide(const std::string& path, bool hidden)
{
    if (const auto set = setHidden(path, hidden); !set)
        catalog::logFailure("Error updating hidden names", set.error());
}

Result<void> renameHistory(const std::string& oldCatalog, const std::string& newCatalog)
{
    const std::string from = catalog::historyPath(oldCatalog);
    const std::string to = catalog::historyPath(newCatalog);
    if (!isDirectory(from))
        return {};
    return renameWithoutReplacing(from, to).map([&] {
        hide(from, false);
        hide(to, true);
    });
}

void repointMediaPoolLinks(const std::string& oldCatalog, const std::string& newCatalog)
{
    const std::string root = parentPath(oldCatalog);
    const std::string oldName = lastPathComponent(oldCatalog);
    for (const auto& name : listDirectory(root).value_or(std::vector<std::string>())) {
        const auto pool = Directory::open(joinPath(root, name));
        if (!pool || pool->readLink(oldName) != oldCatalog)
            continue;
        const auto linked = pool->createLink(lastPathComponent(newCatalog), newCatalog);
        if (linked || linked.error().isPosix(EEXIST)) {
            if (const auto removed = pool->removeFile(oldName); !removed)
                catalog::logFailure("Error removing symlink", removed.error());
        } else
            catalog::logFailure("Error creating symlink", linked.error());
    }
}

Result<void> moveIntoHistory(const std::string& current)
{
    if (!isDirectory(current))
        return {};
    const auto stamp = catalog::timestamp(current);
    if (!stamp)
        return failure(stamp.error());

    const std::string history = catalog::historyPath(current);
    if (auto created = createDirectories(history); !created)
        return created;
    hide(history, true);

    const std::string version =
        catalog::freeVersionPath(history, lastPathComponent(current), *stamp);
    // Icons are kept by path, so the version has none; the old path is the one to clear.
    removeFolderIcon(current);
    return renameWithoutReplacing(current, version);
}

/// Gives a file or link that versions share a copy of its own, so that setting its times changes
/// no version: an element is empty, so its kind and its link's target are all there is to copy.
Result<void> replaceShared(const Directory& parent, const std::string& name)
{
    const auto status = parent.status(name);
    if (!status || S_ISDIR(status->st_mode) || status->st_nlink < 2)
        return status.transform([](const struct stat&) {});
    if (!S_ISLNK(status->st_mode))
        return parent.removeFile(name).and_then([&] { return parent.createEmptyFile(name); });
    return parent.readLink(name).and_then([&](const std::string& target) {
        return parent.removeFile(name).and_then([&] { return parent.createLink(name, target); });
    });
}

/// A pool holds links to tape folders beside it, each named like its target. An empty folder is
/// no pool: it is the catalogue of an empty tape.
bool isMediaPool(const std::string& path)
{
    const auto names = listDirectory(path);
    const std::string root = parentPath(path);
    return names && !names->empty() && std::ranges::all_of(*names, [&](const std::string& name) {
               return readLink(joinPath(path, name)) == joinPath(root, name);
           });
}

/// Each path, and whether it is one of the items rather than a folder that holds one. A path
/// sorts after the folders that hold it, so each folder's turn comes once it is emptied.
std::map<std::string, bool, std::greater<>> withTheirFolders(std::vector<std::string> tapePaths)
{
    std::map<std::string, bool, std::greater<>> paths;
    for (std::string& path : tapePaths) {
        for (std::string folder = parentPath(path);
             !folder.empty() && folder != "/" && folder != "."; folder = parentPath(folder))
            paths.try_emplace(folder, false);
        paths.insert_or_assign(std::move(path), true);
    }
    return paths;
}

} // namespace

std::string QVLCatalogManager::catalogsRootPath()
{
    return catalogLocation();
}

Result<void> QVLCatalogManager::initCatalogRoot()
{
    auto created = createDirectories(catalogsRootPath());
    if (!created)
        catalog::logFailure("Error creating Local Tape Catalog Folder", created.error());
    return created;
}

std::string QVLCatalogManager::catalogFolderWithName(const QString& name, const QString& serial)
{
    const QString tapeName = name.isEmpty() ? toQString(kQVITapeNamelessString) : name;
    return asPathComponent(serial.isEmpty() ? tapeName : QString("%1 (%2)").arg(tapeName, serial));
}

std::string QVLCatalogManager::catalogFolderForTape(const catalog::TapeIdentity& tape)
{
    return catalogFolderWithName(tape.name, tape.barcode);
}

std::string QVLCatalogManager::catalogPathForTape(const catalog::TapeIdentity& tape)
{
    return joinPath(catalogsRootPath(), catalogFolderForTape(tape));
}

std::string QVLCatalogManager::catalogPathForTape(const QString& name, const QString& barcode)
{
    return joinPath(catalogsRootPath(), catalogFolderWithName(name, barcode));
}

std::string QVLCatalogManager::catalogPathForTapeWithName(const QString& name,
                                                          const QString& serial)
{
    return name.isEmpty() ? catalogsRootPath() : catalogPathForTape(name, serial);
}

std::optional<QString> QVLCatalogManager::tapeNameFromCatalogPath(const std::string& path)
{
    const auto names = pathComponents(path);
    auto found = std::ranges::find(names, kQVLTapeCatalogFuseMountName);
    if (found == names.end())
        return std::nullopt;
    if (++found == names.end())
        return QCoreApplication::translate("QVLCatalogManager", "Unknown");
    return toQString(*found);
}

Result<catalog::CatalogWrite> QVLCatalogManager::writeCatalog(const QVTLTFSFileItem& tapeRoot,
                                                              const std::string& catalogPath,
                                                              const std::function<void()>& onLeaf)
{
    return writeCatalog(catalog::CatalogSnapshot(tapeRoot), catalogPath, onLeaf);
}

Result<catalog::CatalogWrite> QVLCatalogManager::writeCatalog(const catalog::CatalogSnapshot& tape,
                                                              const std::string& catalogPath,
                                                              const std::function<void()>& onLeaf)
{
    return catalog::openFolder(catalogPath, Missing::Create).map([&](const Directory& mirror) {
        auto written = catalog::mirrorContent(tape, mirror, onLeaf, catalog::Taken::Replace);
        if (tape.root().hasChildren())
            setFolderIcon(catalogPath, QVLCatalogMountController::tapeImage());
        return written;
    });
}

catalog::CatalogWrite
QVLCatalogManager::removeCatalogElementsForTapePaths(const std::string& catalogPath,
                                                     std::vector<std::string> tapePaths,
                                                     const BeforeChange& beforeChange)
{
    catalog::CatalogWrite written;
    const auto mirror = catalog::openFolder(catalogPath, Missing::Fail);
    if (!mirror)
        return written;
    // A disk that takes two names for one would answer for a name that the catalogue lacks with
    // the element of another item: only a name that the folder lists as it is spelt is the item's.
    std::map<std::string, std::vector<std::string>> listed;
    const auto holds = [&](const Directory& folder, const std::string& folderPath,
                           const std::string& name) {
        auto found = listed.find(folderPath);
        if (found == listed.end())
            found =
                listed.emplace(folderPath, folder.entries().value_or(std::vector<std::string>()))
                    .first;
        return std::ranges::find(found->second, name) != found->second.end();
    };
    const auto remove = [&](const Directory& folder, const std::string& folderPath,
                            const std::string& name, const std::string& tapePath, bool isItem) {
        if (!holds(folder, folderPath, name))
            return;
        const auto status = folder.status(name);
        if (!status || (!isItem && !S_ISDIR(status->st_mode)))
            return;
        if (beforeChange) {
            beforeChange(folderPath, false);
            if (S_ISDIR(status->st_mode))
                beforeChange(joinPath(folderPath, name), true);
        }
        const int flags = S_ISDIR(status->st_mode) ? AT_REMOVEDIR : 0;
        if (::unlinkat(folder.descriptor(), name.c_str(), flags) == 0 || errno == ENOTEMPTY
            || errno == EEXIST || errno == ENOENT)
            return;
        const int error = errno;
        catalog::logFailure("Error removing an element",
                            Error::posix(error, joinPath(catalogPath, tapePath)));
        written.addLack(tapePath, Error::posix(error, tapePath));
    };

    // The folders that held them may have been made for them alone.
    for (const auto& [tapePath, isItem] : withTheirFolders(std::move(tapePaths))) {
        std::vector<std::string> names = pathComponents(tapePath);
        const bool isBelowRoot = !names.empty() && std::ranges::all_of(names, [](auto& name) {
            name = decodedString(name);
            return isSinglePathComponent(name);
        });
        if (!isBelowRoot)
            continue;
        if (names.size() == 1) {
            remove(*mirror, catalogPath, names.front(), tapePath, isItem);
            continue;
        }
        if (!holds(*mirror, catalogPath, names.front()))
            continue;
        std::string folderPath = joinPath(catalogPath, names.front());
        auto folder = mirror->openDirectory(names.front());
        for (std::size_t step = 1; folder && step + 1 < names.size(); ++step) {
            if (!holds(*folder, folderPath, names[step]))
                folder = posixFailure(ENOENT, names[step]);
            folderPath = joinPath(folderPath, names[step]);
            if (folder)
                folder = folder->openDirectory(names[step]);
        }
        if (folder)
            remove(*folder, folderPath, names.back(), tapePath, isItem);
    }
    return written;
}

Result<void> QVLCatalogManager::createCatalogFolderForPath(const std::string& path,
                                                           const Attributes& attributes)
{
    return makeElement(path, Missing::Create, attributes,
                       [](const Directory& parent, const std::string& name) {
                           return catalog::createFolder(parent, name);
                       });
}

Result<void> QVLCatalogManager::createCatalogFileForPath(const std::string& path,
                                                         const Attributes& attributes,
                                                         bool withIntermediateDirectories)
{
    const auto missing = withIntermediateDirectories ? Missing::Create : Missing::Fail;
    return makeElement(path, missing, attributes,
                       [](const Directory& parent, const std::string& name) {
                           return catalog::createPlaceholder(parent, name);
                       });
}

Result<void> QVLCatalogManager::createCatalogSymlinkFromTapePath(const std::string& tapePath,
                                                                 const std::string& localPath,
                                                                 const Attributes& attributes)
{
    return makeElement(localPath, Missing::Create, attributes,
                       [&](const Directory& parent, const std::string& name) {
                           return catalog::copyLink(parent, name, tapePath);
                       });
}

Result<void> QVLCatalogManager::createCatalogElementForPath(const std::string& path,
                                                            const struct stat& attributes,
                                                            const std::string& sourcePath)
{
    if (S_ISDIR(attributes.st_mode))
        return createCatalogFolderForPath(path, attributes);
    if (S_ISLNK(attributes.st_mode))
        return createCatalogSymlinkFromTapePath(sourcePath, path, attributes);
    return createCatalogFileForPath(path, attributes);
}

Result<struct stat> QVLCatalogManager::attributesForCatalogElementFromPath(const std::string& path)
{
    return linkStatus(path);
}

Result<void> QVLCatalogManager::modifyFileAttributesAtPath(const std::string& path,
                                                           const struct stat& info)
{
    return makeElement(path, Missing::Fail, info, replaceShared);
}

Result<void> QVLCatalogManager::refreshCatalogRootFolderWithMountedDrive(const QString& name,
                                                                         const QString& barcode)
{
    return keepCatalogInHistory(catalogPathForTape(name, barcode));
}

Result<void> QVLCatalogManager::keepCatalogInHistory(const std::string& catalogPath)
{
    return moveIntoHistory(catalogPath);
}

std::vector<std::string> QVLCatalogManager::catalogsOfTape(const QString& name,
                                                           const QString& barcode)
{
    if (barcode.isEmpty())
        return name.isEmpty() ? std::vector<std::string>()
                              : std::vector{catalogPathForTape(name, {})};

    // The barcode is the tape's own, so it finds the folders of every name it has had.
    const std::string root = catalogsRootPath();
    const std::string ending = asPathComponent(QString(" (%1)").arg(barcode));
    std::vector<std::string> catalogs;
    for (const auto& folder : listDirectory(root).value_or(std::vector<std::string>())) {
        std::string path = joinPath(root, folder);
        if (folder.size() > ending.size() && folder.ends_with(ending) && isDirectory(path)
            && !isMediaPool(path))
            catalogs.push_back(std::move(path));
    }
    return catalogs;
}

Result<void> QVLCatalogManager::renameCatalogFolderForDriveBarcode(const QString& barcode,
                                                                   const QString& oldName,
                                                                   const QString& newName)
{
    const std::string from = catalogPathForTape(oldName, barcode);
    const std::string to = catalogPathForTape(newName, barcode);
    if (from == to || !itemExists(from))
        return {};
    if (auto moved = renameWithoutReplacing(from, to); !moved)
        return moved;

    setFolderIcon(to, QVLCatalogMountController::tapeImage());
    repointMediaPoolLinks(from, to);
    return renameHistory(from, to);
}

Result<void> QVLCatalogManager::createMediaPoolWithName(const QString& name,
                                                        const Attributes& attributes)
{
    if (name.isEmpty())
        return posixFailure(EINVAL);
    const std::string path = mediaPoolPath(name);
    if (isDirectory(path))
        return {};
    return createCatalogFolderForPath(path, attributes).map([&] {
        setFolderIcon(path, QVLCatalogMountController::stackedTapeImage());
    });
}

Result<void> QVLCatalogManager::updateMediaPool(const QString& name, const std::string& catalogPath)
{
    if (name.isEmpty())
        return posixFailure(EINVAL);
    return catalog::openFolder(mediaPoolPath(name), Missing::Fail)
        .and_then([&](const Directory& pool) {
            return pool.createLink(lastPathComponent(catalogPath), catalogPath);
        });
}

} // namespace orvane
