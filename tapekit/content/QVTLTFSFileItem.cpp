#include "tapekit/content/QVTLTFSFileItem.h"

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/NameComparison.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>
#include <tuple>
#include <unordered_set>

namespace orvane {
namespace {

constexpr off_t kEmptyStatSize = -1;

enum class Leaves { First, Mingled };

std::vector<QVTLTFSFileItem*> sortedByName(FileItemList<QVTLTFSFileItem> items, Leaves leaves)
{
    struct Key {
        bool comesLast;
        std::string foldedName;
        QVTLTFSFileItem* item;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (auto* item : items)
        keys.push_back(
            {leaves == Leaves::First && item->hasChildren(), caseFoldedName(item->name()), item});

    std::ranges::sort(keys, [](const Key& left, const Key& right) {
        return std::tie(left.comesLast, left.foldedName, left.item->name())
               < std::tie(right.comesLast, right.foldedName, right.item->name());
    });

    std::vector<QVTLTFSFileItem*> sorted(keys.size());
    std::ranges::transform(keys, sorted.begin(), &Key::item);
    return sorted;
}

using NameGetter = const std::string& (QVIFileItem::*)() const;

std::optional<std::string> pathFromSelectionRoot(const QVTLTFSFileItem* item, NameGetter name)
{
    if (!item)
        return std::nullopt;
    if (item->isSelectionRoot())
        return (item->*name)();
    const auto above = pathFromSelectionRoot(item->parent(), name);
    if (!above)
        return std::nullopt;
    return joinPath(*above, (item->*name)());
}

} // namespace

/// What only roots and folders need, kept apart so that a file's node stays small.
struct QVTLTFSFileItem::Folder {
    std::vector<QVIFileItem*> sortedChildren;
    std::uint64_t totalSize = 0;
    std::function<void()> contentAddedBlock;
};

QVTLTFSFileItem::QVTLTFSFileItem(std::string_view rootPath)
    : QVIFileItem(rootPath)
{}

QVTLTFSFileItem::QVTLTFSFileItem(std::string name, std::string_view encodedName,
                                 QVTLTFSFileItem* parent)
    : QVIFileItem(std::move(name), encodedName, parent)
{}

QVTLTFSFileItem::~QVTLTFSFileItem() = default;

std::unique_ptr<QVTLTFSFileItem> QVTLTFSFileItem::rootItemWithPath(std::string_view path)
{
    auto item = std::make_unique<QVTLTFSFileItem>(path);
    item->initialize();
    return item;
}

std::unique_ptr<QVTLTFSFileItem> QVTLTFSFileItem::itemWithName(std::string name,
                                                               std::string_view encodedName,
                                                               QVTLTFSFileItem& parent)
{
    auto item = parent.makeFileItem(std::move(name), encodedName, &parent);
    item->initialize();
    return item;
}

std::unique_ptr<QVTLTFSFileItem> QVTLTFSFileItem::copy() const
{
    auto item = copyWithParent(nullptr);
    item->setRootPath(path());
    return item;
}

std::unique_ptr<QVTLTFSFileItem> QVTLTFSFileItem::copyWithParent(QVTLTFSFileItem* parent) const
{
    auto item = makeFileItem(name(), encodedName(), parent);
    item->copyPropertiesFromItem(*this);
    for (const auto* child : children())
        item->addChild(child->copyWithParent(item.get()));
    return item;
}

void QVTLTFSFileItem::copyPropertiesFromItem(const QVTLTFSFileItem& item)
{
    m_errorNumber = item.m_errorNumber;
    m_hidden = item.m_hidden;
    m_duplicateType = item.m_duplicateType;
    setStatus(item.status());
}

std::string QVTLTFSFileItem::description() const
{
    return fmt::format("QVTLTFSFileItem Du:{:x} Sp:{:x} [{}, {} bytes] ", skipDuplicate(),
                       isOnSpanningPart(), path(), totalSize());
}

void QVTLTFSFileItem::initialize()
{
    const std::string ownPath = path();
    struct stat status {};
    if (::lstat(ownPath.c_str(), &status) != 0) {
        setErrorNumber(errno);
        systemLog(QString("QVTLTFSFileItem Error initializing file stat at path: %1 (%2)")
                      .arg(toQString(ownPath), toQString(errorDescription())));
        return;
    }
    m_errorNumber = 0;
    m_hidden = isHiddenPath(ownPath);
    m_duplicateType = QVTLTFSDuplicateType::None;
    setStatus(status);
}

struct stat QVTLTFSFileItem::status() const
{
    struct stat status {};
    status.st_mode = m_mode;
    status.st_size = m_size;
    status.st_atim = {m_accessed, m_accessedNanoseconds};
    status.st_mtim = {m_modified, m_modifiedNanoseconds};
    return status;
}

struct stat QVTLTFSFileItem::emptyStat()
{
    struct stat status {};
    status.st_size = kEmptyStatSize;
    return status;
}

void QVTLTFSFileItem::setErrorNumber(int errorNumber)
{
    m_errorNumber = errorNumber;
    statusChanged();
}

std::string QVTLTFSFileItem::errorDescription() const
{
    return std::generic_category().message(m_errorNumber);
}

std::uint64_t QVTLTFSFileItem::size() const
{
    return containsError() || isDirectory() ? 0 : static_cast<std::uint64_t>(m_size);
}

std::uint64_t QVTLTFSFileItem::totalSize() const
{
    if (!hasChildren())
        return size();
    auto& total = folder().totalSize;
    if (total == 0) {
        for (const auto* child : children())
            total += child->totalSize();
    }
    return total;
}

std::uint64_t QVTLTFSFileItem::selectedSize() const
{
    return totalSize();
}

std::uint64_t QVTLTFSFileItem::amountOfSelectedChildren() const
{
    std::uint64_t amount = hasChildren() ? 0 : 1;
    for (const auto* child : children())
        amount += child->amountOfSelectedChildren();
    return amount;
}

QVTLTFSFileItem* QVTLTFSFileItem::addChildWithStatus(std::string name, std::string_view encodedName,
                                                     const struct stat& status, bool hidden)
{
    auto child = makeFileItem(std::move(name), encodedName, this);
    child->m_hidden = hidden;
    if (status.st_size != kEmptyStatSize)
        child->setStatus(status);
    return addChild(std::move(child));
}

QVTLTFSFileItem* QVTLTFSFileItem::addChildWithPath(std::string_view path,
                                                   const QVLLTFSStringEncoder& encoder, bool sort)
{
    const auto names = componentsBelow(path);
    if (!names)
        return nullptr;

    QVTLTFSFileItem* item = this;
    for (const auto& name : *names) {
        QVTLTFSFileItem* child = item->childWithName(name);
        if (!child) {
            child = item->addChild(itemWithName(name, encoder.encodedStringForString(name), *item),
                                   sort);
            item->contentAdded();
        }
        item = child;
    }
    return item;
}

void QVTLTFSFileItem::addChildrenFromComponentsInPath(std::string_view path,
                                                      std::string_view encodedPath,
                                                      const struct stat& status, bool hidden)
{
    const auto all = pathComponents(path);
    const auto encoded = pathComponents(encodedPath);
    if (all.size() != encoded.size())
        return;
    const auto names = componentsBelow(path).value_or(all);
    addChildrenFromComponents(names, Components(encoded).last(names.size()), status, hidden);
}

void QVTLTFSFileItem::addChildrenFromComponents(Components components, Components encodedComponents,
                                                const struct stat& status, bool hidden)
{
    if (components.empty() || components.size() != encodedComponents.size())
        return;
    QVTLTFSFileItem* child = childWithName(components.front());
    if (!child)
        child = addChildWithStatus(components.front(), encodedComponents.front(), status, hidden);
    child->addChildrenFromComponents(components.subspan(1), encodedComponents.subspan(1), status,
                                     hidden);
}

void QVTLTFSFileItem::setContentAddedBlock(std::function<void()> block)
{
    folder().contentAddedBlock = std::move(block);
}

void QVTLTFSFileItem::contentAdded()
{
    const auto& top = root()->m_folder;
    if (top && top->contentAddedBlock)
        top->contentAddedBlock();
}

void QVTLTFSFileItem::cleanupFileItemStubs()
{
    std::vector<QVIFileItem*> stubs;
    for (auto* child : children()) {
        if (child->isStub())
            stubs.push_back(child);
        else
            child->cleanupFileItemStubs();
    }
    removeChildren(stubs);
}

QVTLTFSFileItem* QVTLTFSFileItem::childWithPath(std::string_view path)
{
    const auto names = componentsBelow(path);
    return names ? descendant(*names) : nullptr;
}

QVTLTFSFileItem* QVTLTFSFileItem::childWithName(std::string_view name, bool useEncoding) const
{
    for (auto* child :
         childrenNamed(name, useEncoding ? FileItemName::EncodedName : FileItemName::Name)) {
        if (name == (useEncoding ? child->encodedName() : child->name()))
            return static_cast<QVTLTFSFileItem*>(child);
    }
    return nullptr;
}

bool QVTLTFSFileItem::isBaseDirectory(std::string_view path) const
{
    return name() == lastPathComponent(path);
}

void QVTLTFSFileItem::sortAlphaNumerically()
{
    if (!hasChildren())
        return;
    const auto sorted = sortedContents(children());
    folder().sortedChildren.assign(sorted.begin(), sorted.end());
    for (auto* child : children())
        child->sortAlphaNumerically();
}

FileItemList<QVTLTFSFileItem> QVTLTFSFileItem::sortedChildren() const
{
    return m_folder ? FileItemList<QVTLTFSFileItem>(m_folder->sortedChildren)
                    : FileItemList<QVTLTFSFileItem>();
}

std::vector<QVTLTFSFileItem*> QVTLTFSFileItem::sortedContents(FileItemList<QVTLTFSFileItem> items)
{
    return sortedByName(items, Leaves::First);
}

int QVTLTFSFileItem::localizedCaseInsensitiveCompare(const QVTLTFSFileItem& other) const
{
    return orvane::localizedCaseInsensitiveCompare(path(), other.path());
}

void QVTLTFSFileItem::enumerateSorted(const Block& block)
{
    bool stop = false;
    enumerateSorted(block, stop);
}

void QVTLTFSFileItem::enumerateSorted(const Block& block, bool& stop)
{
    if (stop)
        return;
    const auto sorted = sortedChildren();
    if (sorted.empty())
        block(*this, stop);
    for (auto* child : sorted)
        child->enumerateSorted(block, stop);
}

void QVTLTFSFileItem::enumerateLeaves(const Block& block)
{
    bool stop = false;
    enumerateLeaves(block, stop);
}

void QVTLTFSFileItem::enumerateLeaves(const Block& block, bool& stop)
{
    if (stop)
        return;
    const auto all = children();
    if (all.empty())
        block(*this, stop);
    for (auto* child : all)
        child->enumerateLeaves(block, stop);
}

void QVTLTFSFileItem::enumerateSortedLeaves(
    const std::function<void(const std::string&, const struct stat&)>& block) const
{
    if (!hasChildren())
        block(encodedPath(), status());
    for (const auto* child : sortedByName(children(), Leaves::Mingled))
        child->enumerateSortedLeaves(block);
}

std::optional<std::string> QVTLTFSFileItem::relativePathToCopy() const
{
    return pathFromSelectionRoot(this, &QVIFileItem::name);
}

std::optional<std::string> QVTLTFSFileItem::encodedRelativePathToCopy() const
{
    return pathFromSelectionRoot(this, &QVIFileItem::encodedName);
}

void QVTLTFSFileItem::addToSpanningPart()
{
    if (!hasChildren())
        m_spanningPart = true;
}

bool QVTLTFSFileItem::isOnSpanningPart() const
{
    if (!hasChildren())
        return m_spanningPart;
    return std::ranges::all_of(children(), &QVTLTFSFileItem::isOnSpanningPart);
}

void QVTLTFSFileItem::cleanupSpanning()
{
    enumerateLeaves([](QVTLTFSFileItem& leaf, bool&) {
        leaf.m_spanningPart = false;
        leaf.m_spanningFailure = 0;
    });
}

void QVTLTFSFileItem::failOnSpanningPart(std::size_t part)
{
    if (hasChildren())
        return;
    m_spanningPart = true;
    m_spanningFailure = static_cast<std::uint16_t>(
        std::min<std::size_t>(part, std::numeric_limits<std::uint16_t>::max()));
}

std::unique_ptr<QVIFileItem>
QVTLTFSFileItem::makeItem(std::string name, std::string_view encodedName, QVIFileItem* parent) const
{
    return std::make_unique<QVTLTFSFileItem>(std::move(name), encodedName,
                                             static_cast<QVTLTFSFileItem*>(parent));
}

void QVTLTFSFileItem::childrenRemoved(FileItemList<QVIFileItem> items)
{
    const std::unordered_set<QVIFileItem*> removed(items.begin(), items.end());
    std::erase_if(folder().sortedChildren, [&](auto* child) { return removed.contains(child); });
}

std::optional<std::vector<std::string>>
QVTLTFSFileItem::componentsBelow(std::string_view path) const
{
    const auto own = pathComponents(normalizedPath(this->path()));
    auto names = pathComponents(normalizedPath(path));
    const auto [ownEnd, below] = std::ranges::mismatch(own, names);
    if (ownEnd != own.end())
        return std::nullopt;
    names.erase(names.begin(), below);
    return names;
}

QVTLTFSFileItem* QVTLTFSFileItem::descendant(Components names)
{
    if (names.empty())
        return this;
    QVTLTFSFileItem* child = childWithName(names.front());
    return child ? child->descendant(names.subspan(1)) : nullptr;
}

QVTLTFSFileItem::Folder& QVTLTFSFileItem::folder() const
{
    if (!m_folder)
        m_folder = std::make_unique<Folder>();
    return *m_folder;
}

std::unique_ptr<QVTLTFSFileItem> QVTLTFSFileItem::makeFileItem(std::string name,
                                                               std::string_view encodedName,
                                                               QVTLTFSFileItem* parent) const
{
    auto item = makeItem(std::move(name), encodedName, parent);
    return std::unique_ptr<QVTLTFSFileItem>(static_cast<QVTLTFSFileItem*>(item.release()));
}

void QVTLTFSFileItem::setStatus(const struct stat& status)
{
    m_mode = status.st_mode;
    m_size = status.st_size;
    m_accessed = status.st_atim.tv_sec;
    m_modified = status.st_mtim.tv_sec;
    m_accessedNanoseconds = static_cast<std::int32_t>(status.st_atim.tv_nsec);
    m_modifiedNanoseconds = static_cast<std::int32_t>(status.st_mtim.tv_nsec);
    statusChanged();
}

} // namespace orvane
