#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include "platform/Paths.h"
#include "platform/Text.h"

#include <QMimeDatabase>

#include <algorithm>

namespace orvane {

/// What only roots and folders need. The counts and totals make a click cost as much as the
/// folders above it, not as the whole tape.
struct QVTLTFSSelectableFileItem::Folder {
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

QVTLTFSSelectableFileItem::QVTLTFSSelectableFileItem(std::string_view rootPath)
    : QVTLTFSFileItem(rootPath)
{}

QVTLTFSSelectableFileItem::QVTLTFSSelectableFileItem(std::string name, std::string_view encodedName,
                                                     QVTLTFSSelectableFileItem* parent)
    : QVTLTFSFileItem(std::move(name), encodedName, parent)
{}

QVTLTFSSelectableFileItem::~QVTLTFSSelectableFileItem() = default;

std::unique_ptr<QVTLTFSSelectableFileItem>
QVTLTFSSelectableFileItem::rootItemWithPath(std::string_view path)
{
    auto item = std::make_unique<QVTLTFSSelectableFileItem>(path);
    item->initialize();
    return item;
}

std::unique_ptr<QVTLTFSSelectableFileItem> QVTLTFSSelectableFileItem::copy() const
{
    return std::unique_ptr<QVTLTFSSelectableFileItem>(
        static_cast<QVTLTFSSelectableFileItem*>(QVTLTFSFileItem::copy().release()));
}

void QVTLTFSSelectableFileItem::copyPropertiesFromItem(const QVTLTFSFileItem& item)
{
    QVTLTFSFileItem::copyPropertiesFromItem(item);
    if (const auto* selectable = dynamic_cast<const QVTLTFSSelectableFileItem*>(&item))
        setControlState(selectable->controlState());
}

QVTLTFSSelectableFileItem* QVTLTFSSelectableFileItem::childWithPath(std::string_view path)
{
    return static_cast<QVTLTFSSelectableFileItem*>(QVTLTFSFileItem::childWithPath(path));
}

QVTLTFSSelectableFileItem* QVTLTFSSelectableFileItem::childWithName(std::string_view name,
                                                                    bool useEncoding) const
{
    return static_cast<QVTLTFSSelectableFileItem*>(
        QVTLTFSFileItem::childWithName(name, useEncoding));
}

QVTLTFSSelectableFileItem*
QVTLTFSSelectableFileItem::itemEqualToPathWithComponents(Components components)
{
    if (components.empty() || components.front() != name())
        return nullptr;
    return static_cast<QVTLTFSSelectableFileItem*>(descendant(components.subspan(1)));
}

std::string QVTLTFSSelectableFileItem::description() const
{
    return "(" + path() + ")";
}

QString QVTLTFSSelectableFileItem::iconName() const
{
    if (isDirectory())
        return "folder";
    const auto fileName = toQString(encodedName());
    return QMimeDatabase()
        .mimeTypeForFile(fileName, QMimeDatabase::MatchExtension)
        .genericIconName();
}

ControlState QVTLTFSSelectableFileItem::selectedControlState() const
{
    return parent() ? controlState() : ControlState::Off;
}

void QVTLTFSSelectableFileItem::userChangeState(ControlState state)
{
    if (state == controlState())
        return;
    childrenChangeState(state);
    if (parent())
        parent()->parentChangeState();
    else
        callControlStateChangedBlock();
}

void QVTLTFSSelectableFileItem::selectAsFolder()
{
    setControlState(ControlState::On);
    if (parent())
        parent()->containsSelectedChildFolder();
}

void QVTLTFSSelectableFileItem::containsSelectedChildFolder()
{
    for (QVTLTFSSelectableFileItem* item = this; item; item = item->parent())
        item->setControlState(ControlState::Mixed);
}

void QVTLTFSSelectableFileItem::childrenChangeState(ControlState state)
{
    if (state == controlState())
        return;
    setControlState(state);
    for (auto* child : children())
        child->childrenChangeState(state);
}

void QVTLTFSSelectableFileItem::parentChangeState()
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

void QVTLTFSSelectableFileItem::contentControlStateChanged()
{
    root()->callControlStateChangedBlock();
}

void QVTLTFSSelectableFileItem::setControlStateChangedBlock(std::function<void()> block)
{
    folder().controlStateChangedBlock = std::move(block);
}

bool QVTLTFSSelectableFileItem::updateSelectionWithPath(std::string_view path)
{
    if (path.empty())
        return false;
    QVTLTFSSelectableFileItem* item = root()->childWithPath("/" + std::string(path));
    if (item)
        item->select();
    return item != nullptr;
}

std::vector<QVTLTFSSelectableFileItem*> QVTLTFSSelectableFileItem::selection()
{
    std::vector<QVTLTFSSelectableFileItem*> items;
    collectSelection(items);
    return items;
}

std::vector<QVTLTFSSelectableFileItem*> QVTLTFSSelectableFileItem::flatSelection()
{
    std::vector<QVTLTFSSelectableFileItem*> items;
    collectFlatSelection(items);
    return items;
}

std::uint64_t QVTLTFSSelectableFileItem::amountOfSelectedChildren() const
{
    return selectedTotals().items;
}

std::uint64_t QVTLTFSSelectableFileItem::selectedSize() const
{
    return selectedTotals().bytes;
}

std::optional<QString> QVTLTFSSelectableFileItem::selectionDescription()
{
    const auto items = selection();
    if (items.empty() || items.front() == this)
        return std::nullopt;
    if (items.size() == 1)
        return toQString(items.front()->encodedName());

    const auto folders = std::ranges::count_if(items, &QVTLTFSSelectableFileItem::isDirectory);
    return describeSelectedCounts(folders, std::ssize(items) - folders);
}

QString QVTLTFSSelectableFileItem::describeSelectedCounts(std::int64_t folders, std::int64_t files)
{
    QStringList counts;
    if (folders > 0)
        counts << (folders == 1 ? tr("%1 folder") : tr("%1 folders")).arg(folders);
    if (files > 0)
        counts << (files == 1 ? tr("%1 file") : tr("%1 files")).arg(files);
    return counts.join(" & ");
}

std::string QVTLTFSSelectableFileItem::encodedSelectedPath() const
{
    if (parent() && parent()->selectedControlState() == ControlState::On)
        return joinPath(parent()->encodedSelectedPath(), encodedName());
    return encodedName();
}

void QVTLTFSSelectableFileItem::enumerateSortedSelectable(const SelectableBlock& block)
{
    bool stop = false;
    enumerateSortedSelectable(block, stop);
}

void QVTLTFSSelectableFileItem::enumerateSortedSelectable(const SelectableBlock& block, bool& stop)
{
    if (stop || controlState() == ControlState::Off)
        return;
    const auto sorted = sortedChildren();
    if (sorted.empty())
        block(*this, stop);
    for (auto* child : sorted)
        child->enumerateSortedSelectable(block, stop);
}

void QVTLTFSSelectableFileItem::findDuplicatesInContentsOfDiskFileItem(QVTLTFSFileItem& diskFolder)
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

bool QVTLTFSSelectableFileItem::updateDuplicateTypeInComparisonToDiskFileItem(
    QVTLTFSFileItem& diskItem)
{
    if (controlState() == ControlState::Off)
        return false;
    if (!isLookedThrough())
        return QVTLTFSFileItem::updateDuplicateTypeInComparisonToDiskFileItem(diskItem);
    for (auto* child : children())
        child->updateDuplicateTypeInComparisonToDiskFileItem(diskItem);
    return false;
}

bool QVTLTFSSelectableFileItem::updateDuplicateTypeInComparisonToFullPathInDiskFileItem(
    QVTLTFSFileItem& diskItem)
{
    return controlState() != ControlState::Off
           && QVTLTFSFileItem::updateDuplicateTypeInComparisonToFullPathInDiskFileItem(diskItem);
}

std::unique_ptr<QVIFileItem> QVTLTFSSelectableFileItem::makeItem(std::string name,
                                                                 std::string_view encodedName,
                                                                 QVIFileItem* parent) const
{
    return std::make_unique<QVTLTFSSelectableFileItem>(
        std::move(name), encodedName, static_cast<QVTLTFSSelectableFileItem*>(parent));
}

void QVTLTFSSelectableFileItem::childAdded(QVIFileItem& child)
{
    Q_ASSERT(dynamic_cast<QVTLTFSSelectableFileItem*>(&child));
    auto& item = static_cast<QVTLTFSSelectableFileItem&>(child);
    item.m_countedState = item.controlState();
    folder().count(item.m_countedState, +1);
    reportToParent();
}

void QVTLTFSSelectableFileItem::childrenRemoved(FileItemList<QVIFileItem> items)
{
    QVTLTFSFileItem::childrenRemoved(items);
    for (const auto* item : items.as<QVTLTFSSelectableFileItem>())
        folder().count(item->m_countedState, -1);
    reportToParent();
}

void QVTLTFSSelectableFileItem::statusChanged()
{
    dropTotals();
}

QVTLTFSSelectableFileItem::Folder& QVTLTFSSelectableFileItem::folder()
{
    if (!m_folder)
        m_folder = std::make_unique<Folder>();
    return *m_folder;
}

void QVTLTFSSelectableFileItem::setControlState(ControlState state)
{
    m_controlState = state;
    reportToParent();
}

void QVTLTFSSelectableFileItem::reportToParent()
{
    dropTotals();
    if (!m_countedState)
        return;
    Folder& above = parent()->folder();
    above.count(m_countedState, -1);
    m_countedState = controlState();
    above.count(m_countedState, +1);
}

void QVTLTFSSelectableFileItem::dropTotals()
{
    if (m_folder)
        m_folder->totals.reset();
    // A folder without totals has no ancestor with totals.
    if (m_countedState && parent()->m_folder->totals)
        parent()->dropTotals();
}

QVTLTFSSelectableFileItem::Totals QVTLTFSSelectableFileItem::selectedTotals() const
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

void QVTLTFSSelectableFileItem::callControlStateChangedBlock() const
{
    if (m_folder && m_folder->controlStateChangedBlock)
        m_folder->controlStateChangedBlock();
}

/// A retrieve without full paths creates neither the root nor a partly selected folder: what is
/// selected inside them lands directly in the destination.
bool QVTLTFSSelectableFileItem::isLookedThrough() const
{
    return selectedControlState() != ControlState::On;
}

void QVTLTFSSelectableFileItem::collectSelection(std::vector<QVTLTFSSelectableFileItem*>& items)
{
    if (controlState() == ControlState::On)
        items.push_back(this);
    if (controlState() != ControlState::Mixed)
        return;
    for (auto* child : children())
        child->collectSelection(items);
}

void QVTLTFSSelectableFileItem::collectFlatSelection(std::vector<QVTLTFSSelectableFileItem*>& items)
{
    if (controlState() == ControlState::Off)
        return;
    if (!hasChildren())
        items.push_back(this);
    for (auto* child : children())
        child->collectFlatSelection(items);
}

} // namespace orvane
