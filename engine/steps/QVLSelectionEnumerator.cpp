#include "engine/steps/QVLSelectionEnumerator.h"

#include "engine/record/QVLFolder.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>

namespace orvane {

QVLSelectionEnumerator::QVLSelectionEnumerator(QVTLTFSFileItem& root,
                                               std::vector<std::string> selection,
                                               ExcludedFolders excluded)
    : m_root(root)
    , m_selection(std::move(selection))
    , m_excluded(std::move(excluded))
{}

QVLSelectionEnumerator::QVLSelectionEnumerator(const QVLFolder& folder)
    : m_ownRoot(QVTLTFSFileItem::rootItemWithPath(folder.path()))
    , m_root(*m_ownRoot)
    , m_selection(folder.selectedPaths())
{
    if (m_selection.empty())
        m_selection.push_back(folder.path());
}

void QVLSelectionEnumerator::populateDiskFileItem()
{
    nameRoot();
    std::optional<std::string> outer;
    for (const std::string& path : outermostFirst()) {
        if (isCancelled())
            return;
        // A path inside another selection keeps its place there. It needs a walk of its own only
        // where the outer one did not reach it.
        const bool isInner = outer && isAtOrBelow(path, *outer);
        if (isInner && m_root.childWithPath(path))
            continue;

        QVTLTFSFileItem& item = addSelectedPath(path);
        if (!isInner) {
            outer = path;
            item.setSelectionRoot(true);
        }
        report(item);
        enumerateSelection(item, path);
    }
}

void QVLSelectionEnumerator::populateWithExistingItems()
{
    nameRoot();
    for (const std::string& path : m_selection) {
        if (isCancelled())
            return;
        if (!itemExists(path))
            continue;
        if (const QVTLTFSFileItem* item = m_root.addChildWithPath(path, m_encoder, false))
            report(*item);
    }
}

void QVLSelectionEnumerator::nameRoot()
{
    m_root.changeEncodedNameTo(m_encoder.encodedStringForString(m_root.name()));
}

/// Ordered by components, so that every path directly follows those that contain it.
std::vector<std::string> QVLSelectionEnumerator::outermostFirst() const
{
    std::vector<std::string> paths;
    std::ranges::transform(m_selection, std::back_inserter(paths), normalizedPath);
    const auto slashFirst = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c); };
    std::ranges::sort(paths, [&](const std::string& a, const std::string& b) {
        return std::ranges::lexicographical_compare(a, b, {}, slashFirst, slashFirst);
    });
    return paths;
}

QVTLTFSFileItem& QVLSelectionEnumerator::addSelectedPath(const std::string& path)
{
    if (QVTLTFSFileItem* item = m_root.addChildWithPath(path, m_encoder, false))
        return *item;

    // A path outside the root has no place in the tree, but must not vanish without a word.
    const std::string name = lastPathComponent(path);
    QVTLTFSFileItem* stray = m_root.addChildWithStatus(name, m_encoder.encodedStringForString(name),
                                                       QVTLTFSFileItem::emptyStat(), false);
    stray->setErrorNumber(EXDEV);
    return *stray;
}

void QVLSelectionEnumerator::enumerateSelection(QVTLTFSFileItem& item, const std::string& path)
{
    // The root's status dates from when the folder was chosen.
    if (&item == &m_root)
        item.initialize();
    if (item.containsError() || !isDirectory(path))
        return;

    const std::string resolved = resolvedPath(path).value_or(path);
    if (const auto target = linkStatus(resolved); target && item.isSymLink())
        item.setStatus(*target);
    if (m_blacklist.containsLastPathComponentInString(path)
        || m_excluded.containsResolvedPath(resolved))
        return;
    enumerateSelectionContent(item, Directory::open(path), resolved);
}

void QVLSelectionEnumerator::enumerateSelectionContent(QVTLTFSFileItem& item,
                                                       const Result<Directory>& folder,
                                                       const std::string& resolvedPath)
{
    const auto names = folder.and_then(&Directory::entries);
    if (!names) {
        item.setErrorNumber(names.error().code);
        return;
    }

    for (const std::string& name : *names) {
        if (isCancelled())
            return;
        if (m_blacklist.containsLastPathComponentInString(name))
            continue;
        QVTLTFSFileItem& child = addEntry(item, *folder, name);
        report(child);
        if (!child.isDirectory())
            continue;
        if (const auto path = joinPath(resolvedPath, name); !m_excluded.containsResolvedPath(path))
            enumerateSelectionContent(child, folder->openDirectory(name), path);
    }
}

QVTLTFSFileItem& QVLSelectionEnumerator::addEntry(QVTLTFSFileItem& parent, const Directory& folder,
                                                  const std::string& name)
{
    const auto status = folder.status(name);
    QVTLTFSFileItem* child = parent.addChildWithStatus(
        name, m_encoder.encodedStringForString(name), status.value_or(QVTLTFSFileItem::emptyStat()),
        name.starts_with('.'));
    if (!status)
        child->setErrorNumber(status.error().code);
    return *child;
}

void QVLSelectionEnumerator::report(const QVTLTFSFileItem& item) const
{
    if (m_updateBlock)
        m_updateBlock(item);
}

} // namespace orvane
