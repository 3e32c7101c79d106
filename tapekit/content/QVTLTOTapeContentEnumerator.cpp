#include "tapekit/content/QVTLTOTapeContentEnumerator.h"

#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/LTFSEncoding.h"
#include "tapekit/content/TreeSnapshot.h"

#include <algorithm>

namespace orvane {
namespace {

using Item = QVTLTFSSelectableFileItem;

/// Enough to keep a volume that answers in parallel busy, and few enough for a small machine.
constexpr unsigned kListingThreads = 8;

void markUnreadable(Item& item, const Error& error)
{
    item.setErrorNumber(error.code);
    systemLog(QString("QVTLTOTapeContentEnumerator Error reading %1 (%2)")
                  .arg(toQString(item.path()), error.description));
}

} // namespace

QVTLTOTapeContentEnumerator::QVTLTOTapeContentEnumerator(std::string rootPath,
                                                         ValidatePathBlock isValidPathBlock,
                                                         UpdateBlock updateBlock,
                                                         CompletionBlock completionBlock)
    : m_rootPath(std::move(rootPath))
    , m_isValidPathBlock(std::move(isValidPathBlock))
    , m_updateBlock(std::move(updateBlock))
    , m_completionBlock(std::move(completionBlock))
{}

Result<void> QVTLTOTapeContentEnumerator::main()
{
    return finish([this] { return readTree(); });
}

Result<void> QVTLTOTapeContentEnumerator::update(std::unique_ptr<Item> known,
                                                 const std::vector<std::string>& changedFolders)
{
    return finish([&] { return updateTree(std::move(known), changedFolders); });
}

Result<void> QVTLTOTapeContentEnumerator::finish(const Walk& walk)
{
    const auto mount = mountAt(m_rootPath);
    if (!mount)
        return posixFailure(ENOMEDIUM, m_rootPath);

    auto root = walk();
    if (!root)
        return failure(root.error());
    if (mountAt(m_rootPath) != mount)
        return posixFailure(ENOMEDIUM, m_rootPath);
    // A volume whose process died during the walk stays in the table, but answers nothing.
    if (const auto listing = Directory::open(m_rootPath).and_then(&Directory::entries); !listing)
        return failure(listing.error());

    if (m_completionBlock)
        m_completionBlock(std::move(*root));
    return {};
}

Result<std::unique_ptr<Item>> QVTLTOTapeContentEnumerator::readTree() const
{
    auto root = Item::rootItemWithPath(m_rootPath);
    FolderLister lister(m_rootPath, kListingThreads);
    FolderListing listing = lister.take(m_rootPath);
    if (listing.error)
        return failure(*listing.error);
    addListing(*root, std::move(listing), m_rootPath, lister);
    return root;
}

void QVTLTOTapeContentEnumerator::addListing(Item& parent, FolderListing listing,
                                             const std::string& path, FolderLister& lister) const
{
    for (std::size_t index = 0; index < listing.names.size(); ++index) {
        std::string& name = listing.names[index];
        const std::string itemPath = joinPath(path, name);
        if (m_isValidPathBlock && !m_isValidPathBlock(itemPath))
            continue;

        const auto& status = listing.statuses[index];
        parent.addChildWithStatus(std::move(name), listing.plainNames[index],
                                  status.value_or(Item::emptyStat()), listing.hidden[index]);
        Item& item = *parent.lastChild();
        if (!status)
            markUnreadable(item, status.error());
        if (m_updateBlock)
            m_updateBlock(item);
        if (!item.isDirectory())
            continue;
        FolderListing content = lister.take(itemPath);
        if (content.error)
            markUnreadable(item, *content.error);
        else
            addListing(item, std::move(content), itemPath, lister);
    }
}

Result<std::unique_ptr<Item>>
QVTLTOTapeContentEnumerator::updateTree(std::unique_ptr<Item> known,
                                        const std::vector<std::string>& changedFolders)
{
    const std::string rootPath = normalizedPath(m_rootPath);
    m_listedFolders = {rootPath};
    m_walkedFolders.clear();
    if (!known) {
        m_walkedFolders = {rootPath};
        return readTree();
    }
    for (const std::string& folder : changedFolders) {
        for (std::string path = normalizedPath(folder);
             isAtOrBelow(path, rootPath) && m_listedFolders.insert(path).second;)
            path = parentPath(path);
    }

    auto root = Item::rootItemWithPath(m_rootPath);
    const auto added = Directory::open(m_rootPath).and_then([&](const Directory& folder) {
        return addContent(*root, known.get(), folder, rootPath);
    });
    if (!added)
        return failure(added.error());
    discardTree(std::move(known));
    return root;
}

Result<void> QVTLTOTapeContentEnumerator::addContent(Item& parent, Item* known,
                                                     const Directory& folder,
                                                     const std::string& path)
{
    return addEntries(
        parent, folder, path,
        [&](Item& item, const std::string& name, const std::string& itemPath) {
            Item* earlier = known ? static_cast<Item*>(known->childWithName(name)) : nullptr;
            if (m_listedFolders.contains(itemPath)) {
                const auto listed =
                    folder.openDirectory(name).and_then([&](const Directory& content) {
                        return addContent(item, earlier, content, itemPath);
                    });
                if (!listed)
                    markUnreadable(item, listed.error());
            } else if (earlier && earlier->isDirectory() && !earlier->containsError()) {
                for (auto& child : earlier->releaseChildren())
                    item.addChild(std::move(child));
            } else {
                m_walkedFolders.insert(itemPath);
                descend(item, folder, itemPath);
            }
        });
}

Result<void> QVTLTOTapeContentEnumerator::addContent(Item& parent, const Directory& folder,
                                                     const std::string& path) const
{
    return addEntries(parent, folder, path,
                      [&](Item& item, const std::string&, const std::string& itemPath) {
                          descend(item, folder, itemPath);
                      });
}

Result<void> QVTLTOTapeContentEnumerator::addEntries(Item& parent, const Directory& folder,
                                                     const std::string& path,
                                                     const FolderBlock& onFolder) const
{
    const auto names = folder.entries();
    if (!names)
        return failure(names.error());
    const bool hasList = std::ranges::find(*names, kHiddenListName) != names->end();
    const auto hidden = hasList ? HiddenNames(folder) : HiddenNames();

    const auto plainNames = decodedSiblingNames(*names);
    for (std::size_t index = 0; index < names->size(); ++index) {
        const std::string& name = (*names)[index];
        const std::string itemPath = joinPath(path, name);
        if (m_isValidPathBlock && !m_isValidPathBlock(itemPath))
            continue;

        const auto status = folder.status(name);
        parent.addChildWithStatus(name, plainNames[index], status.value_or(Item::emptyStat()),
                                  hidden.hides(name));
        Item& item = *parent.lastChild();
        if (!status)
            markUnreadable(item, status.error());
        if (m_updateBlock)
            m_updateBlock(item);
        if (item.isDirectory())
            onFolder(item, name, itemPath);
    }
    return {};
}

void QVTLTOTapeContentEnumerator::descend(Item& item, const Directory& parent,
                                          const std::string& path) const
{
    const auto added = parent.openDirectory(item.name()).and_then([&](const Directory& folder) {
        return addContent(item, folder, path);
    });
    if (!added)
        markUnreadable(item, added.error());
}

} // namespace orvane
