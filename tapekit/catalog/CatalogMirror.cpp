#include "tapekit/catalog/CatalogMirror.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/MirrorWriter.h"
#include "tapekit/content/LTFSEncoding.h"

namespace orvane::catalog {
namespace {

/// Enough to keep a local disk busy, and few enough for a small machine.
constexpr unsigned kWritingThreads = 8;

struct Update {
    const std::string& rootPath;
    const std::unordered_set<std::string>& changed;
    const std::unordered_set<std::string>& rewritten;
    const std::function<void()>& onLeaf;
    const BeforeChange& beforeChange;
    CatalogWrite& lacks;
    WriteFaults* faults;

    /// The names of a folder of the mirror that are the tape's as they are spelt, once those
    /// that the tape lacks are gone, and those made since; none when it could not be listed.
    using Present = std::optional<std::unordered_set<std::string>>;

    void run(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
             const std::string& mirrorPath) const;
    bool writeChild(const QVTLTFSFileItem& item, const Directory& mirror,
                    const std::string& mirrorPath, Present& present) const;
    bool mirrorItem(const QVTLTFSFileItem& item, const Directory& parent,
                    const std::string& path) const;
    bool removeElement(const Directory& mirror, const std::string& mirrorPath,
                       const std::string& name) const;
    void lack(const std::string& path, Error error, std::size_t count = 1) const
    {
        lacks.addLack(pathRelativeTo(path, rootPath).value_or(path), std::move(error), count);
    }
};

bool isFolderIn(const Directory& mirror, const std::string& name)
{
    const auto status = mirror.status(name);
    return status && S_ISDIR(status->st_mode);
}

/// Returns whether the element was made.
bool Update::mirrorItem(const QVTLTFSFileItem& item, const Directory& parent,
                        const std::string& path) const
{
    if (auto why = whyNotMirrored(item)) {
        lack(path, *std::move(why), itemsIn(item));
        return false;
    }
    // The name is free: whatever was there has gone.
    if (!item.isDirectory()) {
        const auto made = createLeaf(item, parent, faults, Taken::NameMet);
        if (!made)
            lack(path, made.error());
        return made.has_value();
    }
    const auto folder = createFolder(parent, item.encodedName(), faults, Taken::NameMet);
    if (!folder) {
        lack(path, folder.error(), itemsIn(item));
        return false;
    }
    lacks.merge(mirrorContent(CatalogSnapshot(item), *folder, onLeaf, Taken::NameMet, faults),
                pathRelativeTo(path, rootPath).value_or(path));
    return true;
}

/// Makes way for a new element, whatever the old one is. Returns whether the name is free.
bool Update::removeElement(const Directory& mirror, const std::string& mirrorPath,
                           const std::string& name) const
{
    if (!isSinglePathComponent(name))
        return true;
    const auto status = mirror.status(name);
    if (!status)
        return true;
    const std::string path = joinPath(mirrorPath, name);
    if (S_ISDIR(status->st_mode) && beforeChange)
        beforeChange(path, true);
    const auto removed =
        S_ISDIR(status->st_mode) ? removeRecursively(path) : mirror.removeFile(name);
    if (!removed) {
        logFailure("Error removing an element", removed.error());
        lack(path, removed.error());
    }
    return removed.has_value();
}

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
    const auto entries = mirror.entries();
    if (!entries)
        lack(mirrorPath, entries.error());
    Present present;
    if (entries)
        present.emplace();
    for (const std::string& name : entries.value_or(std::vector<std::string>())) {
        if (!names.contains(name))
            removeElement(mirror, mirrorPath, name);
        else
            present->insert(name);
    }
    for (const auto* item : tapeFolder.children()) {
        if (item->isStub() || !writeChild(*item, mirror, mirrorPath, present))
            continue;
        // setTimes logs a failure; the element stands without the tape's times
        if (const auto set = setTimes(mirror, item->encodedName(), item->status()); !set)
            lack(joinPath(mirrorPath, item->encodedName()), set.error());
    }
}

/// Whether the child's element stands: a changed folder that the mirror has is walked, any other
/// folder of the mirror kept as it is, and everything else written anew, replacing what was there.
/// A folder new to the mirror has nothing to compare with, so it is written whole, as a mount's
/// catalogue is, on several threads: an archive's folders are mostly new. Where the disk takes a
/// new name for one that the mirror holds, the element there stays, and the new one lacks.
bool Update::writeChild(const QVTLTFSFileItem& item, const Directory& mirror,
                        const std::string& mirrorPath, Present& present) const
{
    const std::string& name = item.encodedName();
    const std::string childPath = joinPath(mirrorPath, name);
    // A name that the mirror does not hold as it is spelt is made without a look first: the disk
    // may answer for it with another's element, even one just gone, where a new element cannot
    // be made.
    const bool isNew = present && !present->contains(name);
    const std::string path = item.isDirectory() ? item.path() : std::string();
    const bool usable = !path.empty() && !item.containsError() && isSinglePathComponent(name);
    const bool isFolder = !isNew && usable && isFolderIn(mirror, name);
    if (isFolder && changed.contains(path)) {
        if (const auto folder = createFolder(mirror, name, faults)) {
            run(item, *folder, childPath);
            return true;
        }
    } else if (isFolder && !rewritten.contains(path)) {
        return true;
    }
    if (onLeaf && !item.hasChildren())
        onLeaf();
    if (!isNew && !removeElement(mirror, mirrorPath, name))
        return false;
    const bool made = mirrorItem(item, mirror, childPath);
    if (made && present)
        present->insert(name);
    return made;
}

} // namespace

CatalogWrite updateContent(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
                           const std::string& mirrorPath,
                           const std::unordered_set<std::string>& changed,
                           const std::unordered_set<std::string>& rewritten,
                           const std::function<void()>& onLeaf, const BeforeChange& beforeChange,
                           WriteFaults* faults)
{
    CatalogWrite lacks;
    Update{mirrorPath, changed, rewritten, onLeaf, beforeChange, lacks, faults}.run(
        tapeFolder, mirror, mirrorPath);
    return lacks;
}

CatalogWrite mirrorContent(const CatalogSnapshot& tape, const Directory& mirror,
                           const std::function<void()>& onLeaf, Taken taken, WriteFaults* faults)
{
    LackCollector lacks;
    MirrorWriter(onLeaf, kWritingThreads, lacks, taken, faults).write(tape, mirror);
    return lacks.take();
}

} // namespace orvane::catalog
