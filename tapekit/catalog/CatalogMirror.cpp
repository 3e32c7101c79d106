#include "tapekit/catalog/CatalogMirror.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/MirrorWriter.h"
#include "tapekit/content/LTFSEncoding.h"

#include <tuple>

namespace orvane::catalog {
namespace {

/// Enough to keep a local disk busy, and few enough for a small machine.
constexpr unsigned kWritingThreads = 8;

/// Returns whether the element was made.
bool mirrorItem(const QVTLTFSFileItem& item, const Directory& parent,
                const std::function<void()>& onLeaf)
{
    if (!canMirror(item))
        return false;
    if (!item.isDirectory())
        return createLeaf(item, parent);
    const auto folder = createFolder(parent, item.encodedName());
    if (folder)
        mirrorContent(CatalogSnapshot(item), *folder, onLeaf);
    return folder.has_value();
}

/// Makes way for a new element, whatever the old one is.
void removeElement(const Directory& mirror, const std::string& mirrorPath, const std::string& name)
{
    if (!isSinglePathComponent(name))
        return;
    const auto status = mirror.status(name);
    if (!status)
        return;
    const auto removed = S_ISDIR(status->st_mode) ? removeRecursively(joinPath(mirrorPath, name))
                                                  : mirror.removeFile(name);
    if (!removed)
        logFailure("Error removing an element", removed.error());
}

} // namespace

void updateContent(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
                   const std::string& mirrorPath, const std::unordered_set<std::string>& changed,
                   const std::unordered_set<std::string>& rewritten,
                   const std::function<void()>& onLeaf)
{
    std::unordered_set<std::string> names;
    for (const auto* item : tapeFolder.children()) {
        if (!item->isStub())
            names.insert(item->encodedName());
    }
    for (const std::string& name : mirror.entries().value_or(std::vector<std::string>())) {
        if (!names.contains(name))
            removeElement(mirror, mirrorPath, name);
    }

    for (const auto* item : tapeFolder.children()) {
        if (item->isStub())
            continue;
        const std::string& name = item->encodedName();
        const std::string path = item->isDirectory() ? item->path() : std::string();
        bool made = false;
        if (!path.empty() && changed.contains(path) && !item->containsError()
            && isSinglePathComponent(name)) {
            const auto status = mirror.status(name);
            if (status && !S_ISDIR(status->st_mode))
                removeElement(mirror, mirrorPath, name);
            const auto folder = createFolder(mirror, name);
            if (folder)
                updateContent(*item, *folder, joinPath(mirrorPath, name), changed, rewritten,
                              onLeaf);
            made = folder.has_value();
        } else if (!path.empty() && !rewritten.contains(path) && !item->containsError()) {
            const auto status = mirror.status(name);
            made = status && S_ISDIR(status->st_mode);
        }
        if (!made) {
            removeElement(mirror, mirrorPath, name);
            if (onLeaf && !item->hasChildren())
                onLeaf();
            made = mirrorItem(*item, mirror, onLeaf);
        }
        if (made) // setTimes logs a failure; the element stands without the tape's times
            std::ignore = setTimes(mirror, name, item->status());
    }
}

void updateContentFromVersion(const QVTLTFSFileItem& tapeFolder, const SharedFolder& version,
                              const SharedFolder& mirror,
                              const std::unordered_set<std::string>& changed,
                              const std::unordered_set<std::string>& rewritten,
                              const std::function<void()>& onLeaf, CatalogClone& clone)
{
    const auto isFolderOfVersion = [&](const std::string& name) {
        if (!version)
            return false;
        const auto status = version->status(name);
        return status && S_ISDIR(status->st_mode);
    };
    for (const auto* item : tapeFolder.children()) {
        if (item->isStub())
            continue;
        const std::string& name = item->encodedName();
        const std::string path = item->isDirectory() ? item->path() : std::string();
        bool made = false;
        if (!path.empty() && changed.contains(path) && !item->containsError()
            && isSinglePathComponent(name)) {
            auto folder = createFolder(*mirror, name);
            if (folder) {
                const SharedFolder earlier =
                    isFolderOfVersion(name)
                        ? version->openDirectory(name)
                              .transform([](Directory opened) {
                                  return std::make_shared<const Directory>(std::move(opened));
                              })
                              .value_or(nullptr)
                        : nullptr;
                updateContentFromVersion(*item, earlier,
                                         std::make_shared<const Directory>(std::move(*folder)),
                                         changed, rewritten, onLeaf, clone);
            }
            made = folder.has_value();
        } else if (!path.empty() && !rewritten.contains(path) && !item->containsError()
                   && isSinglePathComponent(name) && isFolderOfVersion(name)) {
            // Its times are set once it is filled, since filling it changes them.
            if (const auto folder = createFolder(*mirror, name)) {
                clone.add(version, mirror, name, item->status());
                continue;
            }
        }
        if (!made) {
            if (onLeaf && !item->hasChildren())
                onLeaf();
            made = mirrorItem(*item, *mirror, onLeaf);
        }
        if (made)
            std::ignore = setTimes(*mirror, name, item->status()); // logs its failure
    }
}

void mirrorContent(const CatalogSnapshot& tape, const Directory& mirror,
                   const std::function<void()>& onLeaf)
{
    MirrorWriter(onLeaf, kWritingThreads).write(tape, mirror);
}

} // namespace orvane::catalog
