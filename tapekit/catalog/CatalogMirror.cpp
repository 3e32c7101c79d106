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
void removeElement(const Directory& mirror, const std::string& mirrorPath, const std::string& name,
                   const BeforeChange& beforeChange)
{
    if (!isSinglePathComponent(name))
        return;
    const auto status = mirror.status(name);
    if (!status)
        return;
    const std::string path = joinPath(mirrorPath, name);
    if (S_ISDIR(status->st_mode) && beforeChange)
        beforeChange(path, true);
    const auto removed =
        S_ISDIR(status->st_mode) ? removeRecursively(path) : mirror.removeFile(name);
    if (!removed)
        logFailure("Error removing an element", removed.error());
}

struct Update {
    const std::unordered_set<std::string>& changed;
    const std::unordered_set<std::string>& rewritten;
    const std::function<void()>& onLeaf;
    const BeforeChange& beforeChange;

    void run(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
             const std::string& mirrorPath) const;
    bool writeChild(const QVTLTFSFileItem& item, const Directory& mirror,
                    const std::string& mirrorPath) const;
};

void Update::run(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
                 const std::string& mirrorPath) const
{
    if (beforeChange)
        beforeChange(mirrorPath, false);
    std::unordered_set<std::string> names;
    for (const auto* item : tapeFolder.children()) {
        if (!item->isStub())
            names.insert(item->encodedName());
    }
    for (const std::string& name : mirror.entries().value_or(std::vector<std::string>())) {
        if (!names.contains(name))
            removeElement(mirror, mirrorPath, name, beforeChange);
    }
    for (const auto* item : tapeFolder.children()) {
        // setTimes logs a failure; the element stands without the tape's times
        if (!item->isStub() && writeChild(*item, mirror, mirrorPath))
            std::ignore = setTimes(mirror, item->encodedName(), item->status());
    }
}

/// Whether the child's element stands: a changed folder is walked, any other folder of the mirror
/// kept as it is, and everything else written anew, replacing what was there.
bool Update::writeChild(const QVTLTFSFileItem& item, const Directory& mirror,
                        const std::string& mirrorPath) const
{
    const std::string& name = item.encodedName();
    const std::string path = item.isDirectory() ? item.path() : std::string();
    const bool usable = !path.empty() && !item.containsError() && isSinglePathComponent(name);
    if (usable && changed.contains(path)) {
        const auto status = mirror.status(name);
        if (status && !S_ISDIR(status->st_mode))
            removeElement(mirror, mirrorPath, name, beforeChange);
        if (const auto folder = createFolder(mirror, name)) {
            run(item, *folder, joinPath(mirrorPath, name));
            return true;
        }
    } else if (usable && !rewritten.contains(path)) {
        const auto status = mirror.status(name);
        if (status && S_ISDIR(status->st_mode))
            return true;
    }
    removeElement(mirror, mirrorPath, name, beforeChange);
    if (onLeaf && !item.hasChildren())
        onLeaf();
    return mirrorItem(item, mirror, onLeaf);
}

} // namespace

void updateContent(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
                   const std::string& mirrorPath, const std::unordered_set<std::string>& changed,
                   const std::unordered_set<std::string>& rewritten,
                   const std::function<void()>& onLeaf, const BeforeChange& beforeChange)
{
    Update{changed, rewritten, onLeaf, beforeChange}.run(tapeFolder, mirror, mirrorPath);
}

void mirrorContent(const CatalogSnapshot& tape, const Directory& mirror,
                   const std::function<void()>& onLeaf)
{
    MirrorWriter(onLeaf, kWritingThreads).write(tape, mirror);
}

} // namespace orvane::catalog
