#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include "platform/Paths.h"
#include "platform/Text.h"

#include <QMimeDatabase>

#include <algorithm>

namespace orvane {

using Item = QVTLTFSSelectableFileItem;

/// What only roots and folders need. The counts and totals make a click cost as much as the
/// folders above it, not as the whole tape.
struct Item::Folder {
    std::ptrdiff_t childrenOn = 0;
    std::ptrdiff_t childrenOff = 0;
    std::optional<Totals> totals;
    std::function<void()> controlStateChangedBlock;

    void count(std::optional<ControlState> state, int change)
    {
        if (state == ControlState::On)
            childrenOn += change;
        else if (state == ControlState::Off)
            childrenOff += change;
    }
};

Item::QVTLTFSSelectableFileItem(std::string_view rootPath)
    : QVTLTFSFileItem(rootPath)
{}

Item::QVTLTFSSelectableFileItem(std::string name, std::string_view encodedName, Item* parent)
    : QVTLTFSFileItem(std::move(name), encodedName, parent)
{}

Item::~QVTLTFSSelectableFileItem() = default;

std::unique_ptr<Item> Item::rootItemWithPath(std::string_view path)
{
    auto item = std::make_unique<Item>(path);
    item->initialize();
    return item;
}

std::unique_ptr<Item> Item::copy() const
{
    return std::unique_ptr<Item>(static_cast<Item*>(QVTLTFSFileItem::copy().release()));
}

void Item::copyPropertiesFromItem(const QVTLTFSFileItem& item)
{
    QVTLTFSFileItem::copyPropertiesFromItem(item);
    if (const auto* selectable = dynamic_cast<const Item*>(&item))
        setControlState(selectable->controlState());
}

Item* Item::childWithPath(std::string_view path)
{
    return static_cast<Item*>(QVTLTFSFileItem::childWithPath(path));
}

Item* Item::childWithName(std::string_view name, bool useEncoding) const
{
    return static_cast<Item*>(QVTLTFSFileItem::childWithName(name, useEncoding));
}

Item* Item::itemEqualToPathWithComponents(Components components)
{
    if (components.empty() || components.front() != name())
        return nullptr;
    return static_cast<Item*>(descendant(components.subspan(1)));
}

std::string Item::description() const
{
    return "(" + path() + ")";
}

QString Item::iconName() const
{
    if (isDirectory())
        return "folder";
    const auto fileName = toQString(encodedName());
    return QMimeDatabase()
        .mimeTypeForFile(fileName, QMimeDatabase::MatchExtension)
        .genericIconName();
}

ControlState Item::selectedControlState() const
{
    return parent() ? controlState() : ControlState::Off;
}

void Item::userChangeState(ControlState state)
{
    if (state == controlState())
        return;
    childrenChangeState(state);
    if (parent())
        parent()->parentChangeState();
    else
        callControlStateChangedBlock();
}

void Item::selectAsFolder()
{
    setControlState(ControlState::On);
    if (parent())
        parent()->containsSelectedChildFolder();
}

void Item::containsSelectedChildFolder()
{
    for (Item* item = this; item; item = item->parent())
        item->setControlState(ControlState::Mixed);
}

void Item::childrenChangeState(ControlState state)
{
    if (state == controlState())
        return;
    setControlState(state);
    for (auto* child : children())
        child->childrenChangeState(state);
}

void Item::parentChangeState()
{
    const auto childCount = std::ssize(children());
    auto state = ControlState::Mixed;
    if (folder().childrenOn == childCount)
        state = ControlState::On;
    else if (folder().childrenOff == childCount)
        state = ControlState::Off;

    const bool changed = state != controlState();
    if (changed)
        setControlState(state);
    if (parent() && changed)
        parent()->parentChangeState();
    else if (parent())
        parent()->contentControlStateChanged();
    callControlStateChangedBlock();
}

void Item::contentControlStateChanged()
{
    root()->callControlStateChangedBlock();
}

void Item::setControlStateChangedBlock(std::function<void()> block)
{
    folder().controlStateChangedBlock = std::move(block);
}

bool Item::updateSelectionWithPath(std::string_view path)
{
    if (path.empty())
        return false;
    Item* item = root()->childWithPath("/" + std::string(path));
    if (item)
        item->select();
    return item != nullptr;
}

std::vector<Item*> Item::selection()
{
    std::vector<Item*> items;
    collectSelection(items);
    return items;
}

std::vector<Item*> Item::flatSelection()
{
    std::vector<Item*> items;
    collectFlatSelection(items);
    return items;
}

std::uint64_t Item::amountOfSelectedChildren() const
{
    return selectedTotals().items;
}

std::uint64_t Item::selectedSize() const
{
    return selectedTotals().bytes;
}

std::optional<QString> Item::selectionDescription()
{
    const auto items = selection();
    if (items.empty() || items.front() == this)
        return std::nullopt;
    if (items.size() == 1)
        return toQString(items.front()->encodedName());

    const auto folders = std::ranges::count_if(items, &Item::isDirectory);
    const auto files = std::ssize(items) - folders;
    QStringList counts;
    if (folders > 0)
        counts << (folders == 1 ? tr("%1 folder") : tr("%1 folders")).arg(folders);
    if (files > 0)
        counts << (files == 1 ? tr("%1 file") : tr("%1 files")).arg(files);
    return counts.join(" & ");
}

std::string Item::encodedSelectedPath() const
{
    if (parent() && parent()->selectedControlState() == ControlState::On)
        return joinPath(parent()->encodedSelectedPath(), encodedName());
    return encodedName();
}

void Item::enumerateSortedSelectable(const SelectableBlock& block)
{
    bool stop = false;
    enumerateSortedSelectable(block, stop);
}

void Item::enumerateSortedSelectable(const SelectableBlock& block, bool& stop)
{
    if (stop || controlState() == ControlState::Off)
        return;
    const auto sorted = sortedChildren();
    if (sorted.empty())
        block(*this, stop);
    for (auto* child : sorted)
        child->enumerateSortedSelectable(block, stop);
}

void Item::findDuplicatesInContentsOfDiskFileItem(QVTLTFSFileItem& diskFolder)
{
    if (controlState() == ControlState::Off)
        return;
    if (!isLookedThrough()) {
        QVTLTFSFileItem::findDuplicatesInContentsOfDiskFileItem(diskFolder);
        return;
    }
    for (auto* child : children())
        child->findDuplicatesInContentsOfDiskFileItem(diskFolder);
}

bool Item::updateDuplicateTypeInComparisonToDiskFileItem(QVTLTFSFileItem& diskItem)
{
    if (controlState() == ControlState::Off)
        return false;
    if (!isLookedThrough())
        return QVTLTFSFileItem::updateDuplicateTypeInComparisonToDiskFileItem(diskItem);
    for (auto* child : children())
        child->updateDuplicateTypeInComparisonToDiskFileItem(diskItem);
    return false;
}

bool Item::updateDuplicateTypeInComparisonToFullPathInDiskFileItem(QVTLTFSFileItem& diskItem)
{
    return controlState() != ControlState::Off
           && QVTLTFSFileItem::updateDuplicateTypeInComparisonToFullPathInDiskFileItem(diskItem);
}

std::unique_ptr<QVIFileItem> Item::makeItem(std::string name, std::string_view encodedName,
                                            QVIFileItem* parent) const
{
    return std::make_unique<Item>(std::move(name), encodedName, static_cast<Item*>(parent));
}

void Item::childAdded(QVIFileItem& child)
{
    Q_ASSERT(dynamic_cast<Item*>(&child));
    auto& item = static_cast<Item&>(child);
    item.m_countedState = item.controlState();
    folder().count(item.m_countedState, +1);
    reportToParent();
}

void Item::childrenRemoved(FileItemList<QVIFileItem> items)
{
    QVTLTFSFileItem::childrenRemoved(items);
    for (const auto* item : items.as<Item>())
        folder().count(item->m_countedState, -1);
    reportToParent();
}

void Item::statusChanged()
{
    dropTotals();
}

Item::Folder& Item::folder()
{
    if (!m_folder)
        m_folder = std::make_unique<Folder>();
    return *m_folder;
}

void Item::setControlState(ControlState state)
{
    m_controlState = state;
    reportToParent();
}

void Item::reportToParent()
{
    dropTotals();
    if (!m_countedState)
        return;
    Folder& above = parent()->folder();
    above.count(m_countedState, -1);
    m_countedState = controlState();
    above.count(m_countedState, +1);
}

void Item::dropTotals()
{
    if (m_folder)
        m_folder->totals.reset();
    // A folder without totals has no ancestor with totals.
    if (m_countedState && parent()->m_folder->totals)
        parent()->dropTotals();
}

Item::Totals Item::selectedTotals() const
{
    if (!hasChildren())
        return controlState() == ControlState::On ? Totals{1, size()} : Totals{};

    if (!m_folder->totals) {
        Totals sum;
        for (const auto* child : children()) {
            const Totals totals = child->selectedTotals();
            sum.items += totals.items;
            sum.bytes += totals.bytes;
        }
        m_folder->totals = sum;
    }
    return *m_folder->totals;
}

void Item::callControlStateChangedBlock() const
{
    if (m_folder && m_folder->controlStateChangedBlock)
        m_folder->controlStateChangedBlock();
}

/// A retrieve without full paths creates neither the root nor a partly selected folder: what is
/// selected inside them lands directly in the destination.
bool Item::isLookedThrough() const
{
    return selectedControlState() != ControlState::On;
}

void Item::collectSelection(std::vector<Item*>& items)
{
    if (controlState() == ControlState::On)
        items.push_back(this);
    if (controlState() != ControlState::Mixed)
        return;
    for (auto* child : children())
        child->collectSelection(items);
}

void Item::collectFlatSelection(std::vector<Item*>& items)
{
    if (controlState() == ControlState::Off)
        return;
    if (!hasChildren())
        items.push_back(this);
    for (auto* child : children())
        child->collectFlatSelection(items);
}

} // namespace orvane
