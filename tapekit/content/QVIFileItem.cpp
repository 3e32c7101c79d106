#include "tapekit/content/QVIFileItem.h"

#include "platform/Paths.h"
#include "tapekit/content/NameComparison.h"

#include <algorithm>
#include <unordered_set>

namespace orvane {
namespace {

bool isAlphabeticallyBefore(const QVIFileItem* left, const QVIFileItem* right)
{
    const int order = localizedCaseInsensitiveCompare(left->name(), right->name());
    return order != 0 ? order < 0 : left->name() < right->name();
}

} // namespace

/// What only roots and folders need, kept apart so that a file's node stays small.
struct QVIFileItem::Folder {
    std::string rootPath;
    /// Owned. Plain pointers let a sorted insertion move 100,000 of them as one block.
    std::vector<QVIFileItem*> allChildren;
    bool isAlphabetical = true;
    std::optional<FileItemIndex> byName;
    std::optional<FileItemIndex> byEncodedName;
};

QVIFileItem::QVIFileItem(std::string_view rootPath)
    : m_name(lastPathComponent(rootPath))
{
    setRootPath(rootPath);
}

QVIFileItem::QVIFileItem(std::string name, std::string_view encodedName, QVIFileItem* parent)
    : m_parent(parent)
    , m_name(std::move(name))
{
    if (!encodedName.empty() && encodedName != m_name)
        m_ltfsEncodedName = std::make_unique<std::string>(encodedName);
}

QVIFileItem::~QVIFileItem()
{
    qDeleteAll(children());
}

void QVIFileItem::changeNameTo(std::string name)
{
    m_name = std::move(name);
    if (m_parent)
        m_parent->dropIndexes();
}

bool QVIFileItem::changeEncodedNameTo(std::string_view encodedName)
{
    if (encodedName == m_name)
        return false;
    m_ltfsEncodedName = std::make_unique<std::string>(encodedName);
    if (m_parent)
        m_parent->dropIndexes();
    return true;
}

std::string QVIFileItem::rootPath() const
{
    return m_folder ? m_folder->rootPath : std::string();
}

std::string QVIFileItem::path() const
{
    return m_parent ? joinPath(m_parent->path(), m_name) : rootPath();
}

std::string QVIFileItem::encodedPath() const
{
    return m_parent ? joinPath(m_parent->encodedPath(), encodedName()) : encodedName();
}

std::string QVIFileItem::encodedPathUntilRoot() const
{
    return m_parent ? joinPath(m_parent->encodedPathUntilRoot(), encodedName()) : std::string();
}

int QVIFileItem::hierarchyLevel() const
{
    return m_parent ? m_parent->hierarchyLevel() + 1 : 0;
}

std::string QVIFileItem::description() const
{
    return path();
}

QVIFileItem* QVIFileItem::root()
{
    return m_parent ? m_parent->root() : this;
}

FileItemList<QVIFileItem> QVIFileItem::children() const
{
    return m_folder ? FileItemList<QVIFileItem>(m_folder->allChildren)
                    : FileItemList<QVIFileItem>();
}

QVIFileItem* QVIFileItem::lastChild() const
{
    return hasChildren() ? m_folder->allChildren.back() : nullptr;
}

QVIFileItem* QVIFileItem::addChildWithPath(std::string_view path, bool sort)
{
    auto child = makeItem(lastPathComponent(path), {}, this);
    child->initialize();
    return addChild(std::move(child), sort);
}

void QVIFileItem::removeChildren(const std::vector<QVIFileItem*>& items)
{
    if (items.empty() || !hasChildren())
        return;

    const std::unordered_set<QVIFileItem*> listed(items.begin(), items.end());
    auto& all = m_folder->allChildren;
    const auto tail = std::stable_partition(all.begin(), all.end(),
                                            [&](auto* child) { return !listed.contains(child); });
    const std::vector<QVIFileItem*> removed(tail, all.end());
    all.erase(tail, all.end());
    dropIndexes();
    childrenRemoved(FileItemList<QVIFileItem>(removed));
    qDeleteAll(removed);
}

std::vector<std::unique_ptr<QVIFileItem>> QVIFileItem::releaseChildren()
{
    if (!hasChildren())
        return {};
    const std::vector<QVIFileItem*> released = std::exchange(m_folder->allChildren, {});
    dropIndexes();
    childrenRemoved(FileItemList<QVIFileItem>(released));
    std::vector<std::unique_ptr<QVIFileItem>> owned;
    owned.reserve(released.size());
    for (QVIFileItem* child : released) {
        child->m_parent = nullptr;
        owned.emplace_back(child);
    }
    return owned;
}

void QVIFileItem::enumerate(const std::function<void(QVIFileItem&)>& block)
{
    for (auto* child : children())
        child->enumerate(block);
    block(*this);
}

std::unique_ptr<QVIFileItem> QVIFileItem::makeItem(std::string name, std::string_view encodedName,
                                                   QVIFileItem* parent) const
{
    return std::make_unique<QVIFileItem>(std::move(name), encodedName, parent);
}

void QVIFileItem::setRootPath(std::string_view rootPath)
{
    folder().rootPath = rootPath;
}

FileItemIndex::Matches QVIFileItem::childrenNamed(std::string_view name, FileItemName key) const
{
    if (!hasChildren())
        return {};
    auto& index = key == FileItemName::Name ? m_folder->byName : m_folder->byEncodedName;
    if (!index)
        index.emplace(key, m_folder->allChildren);
    return index->find(name);
}

QVIFileItem::Folder& QVIFileItem::folder()
{
    if (!m_folder)
        m_folder = std::make_unique<Folder>();
    return *m_folder;
}

void QVIFileItem::adopt(std::unique_ptr<QVIFileItem> child, bool sort)
{
    Folder& own = folder();
    auto& all = own.allChildren;
    if (sort && !own.isAlphabetical)
        std::ranges::stable_sort(all, isAlphabeticallyBefore);
    own.isAlphabetical = sort;

    const auto place =
        sort ? std::ranges::upper_bound(all, child.get(), isAlphabeticallyBefore) : all.end();
    all.insert(place, child.get());
    QVIFileItem* added = child.release();
    added->m_parent = this;

    for (auto* index : {&own.byName, &own.byEncodedName}) {
        if (*index && !(*index)->add(added))
            index->reset();
    }
    childAdded(*added);
}

void QVIFileItem::dropIndexes()
{
    if (!m_folder)
        return;
    m_folder->byName.reset();
    m_folder->byEncodedName.reset();
}

} // namespace orvane
