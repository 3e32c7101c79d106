#include "app/flows/browser/QVLBrowserViewModel.h"

#include "engine/record/QVLBrowserItemStub.h"
#include "platform/Text.h"
#include "tapekit/content/LTFSEncoding.h"
#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {
using Item = QVLBrowserViewModel::Item;

namespace {

std::shared_ptr<Item> treeOf(const QVTLTODrive& drive)
{
    const auto tree = drive.rootFileItem();
    return tree ? tree : std::make_shared<Item>(drive.mountPath());
}

/// What the browser opens with: a retrieve's ticks, or an archive's one destination folder. Ticks
/// that a retrieve left, or the whole tape, stand for no folder and so for the tape's root.
QVLBrowserViewModel::Items initialPick(QVLBrowserType type, Item& root)
{
    QVLBrowserViewModel::Items selection = root.selection();
    if (type == QVLBrowserType::RetrieveSelection)
        return selection;
    if (selection.size() != 1 || !selection.front()->parent() || !selection.front()->isDirectory())
        return {};
    return selection;
}

} // namespace

QVLBrowserViewModel::QVLBrowserViewModel(QVLBrowserType type,
                                         const std::shared_ptr<QVTLTODrive>& drive,
                                         std::function<void(int)> completionBlock)
    : m_type(type)
    , m_drive(drive)
    , m_tapeName(drive->name())
    , m_completionBlock(std::move(completionBlock))
    , m_rootFileItem(treeOf(*drive))
    , m_initialSelection(*m_rootFileItem)
    , m_selectedItems(initialPick(type, *m_rootFileItem))
{}

QString QVLBrowserViewModel::title() const
{
    return isContentToggleable() ? tr("Only checked folders and files will be retrieved.")
                                 : tr("Select destination folder.");
}

QString QVLBrowserViewModel::actionButtonTitle() const
{
    if (!isContentToggleable())
        return tr("New Folder");
    return m_rootFileItem->selection().empty() ? tr("Select All") : tr("Unselect All");
}

Item& QVLBrowserViewModel::selectedFolder() const
{
    return m_selectedItems.empty() ? *m_rootFileItem : *m_selectedItems.back();
}

QString QVLBrowserViewModel::selectedFolderName() const
{
    const Item& folder = selectedFolder();
    return folder.parent() ? toQString(folder.encodedName()) : m_tapeName;
}

bool QVLBrowserViewModel::showItem(const Item& item)
{
    return !item.isHidden();
}

bool QVLBrowserViewModel::canSelectItem(const Item& item) const
{
    return isContentToggleable() || !item.parent() || (showItem(item) && item.isDirectory());
}

bool QVLBrowserViewModel::isValidSelection(const Items& items) const
{
    return std::ranges::all_of(items, [this](const Item* item) { return canSelectItem(*item); });
}

Item* QVLBrowserViewModel::createFolder(const QString& name)
{
    // LTFS stores composed names, so that is the form in which two of them clash.
    const std::string plainName = name.normalized(QString::NormalizationForm_C).toStdString();
    Item& parent = selectedFolder();
    if (isContentToggleable() || !canSelectItem(parent) || !isSinglePathComponent(plainName))
        return nullptr;
    if (parent.childWithName(stringByAddingPercentEncodingForUnicodeChars(plainName))
        || parent.childWithName(plainName, true))
        return nullptr;

    Item* placeholder = QVLBrowserItemStub::addTo(parent, plainName);
    m_placeholderPaths.push_back(placeholder->path());
    selectionChanged({placeholder});
    return placeholder;
}

bool QVLBrowserViewModel::removeSelectedItems()
{
    Item& placeholder = selectedFolder();
    if (!placeholder.isStub())
        return false;
    Item* parent = placeholder.parent();
    selectionChanged({parent});
    parent->removeChildren({&placeholder});
    return true;
}

void QVLBrowserViewModel::saveSelection(const Items& browserSelection)
{
    // The tape's own row is picked: the earlier destination, kept on show till now, goes.
    if (!isContentToggleable() && browserSelection.empty())
        m_rootFileItem->deselect();
    if (!isContentToggleable() && !browserSelection.empty()) {
        Item& destination = *browserSelection.back();
        m_selectedItems = {&destination};
        // A placeholder that holds others is never on, and the archive would go to the root.
        if (destination.isStub())
            destination.cleanupFileItemStubs();
        m_rootFileItem->deselect();
        destination.selectAsFolder();
    }
    finish(kBrowserConfirmed);
}

void QVLBrowserViewModel::cancelSelection()
{
    m_selectedItems.clear();
    removePlaceholders();
    if (SavedSelection(*m_rootFileItem) == m_initialSelection)
        return;
    m_initialSelection.restoreIn(*m_rootFileItem);
    finish(kBrowserCancelled);
}

void QVLBrowserViewModel::removePlaceholders()
{
    for (const std::string& path : std::exchange(m_placeholderPaths, {})) {
        if (Item* placeholder = m_rootFileItem->childWithPath(path))
            placeholder->parent()->removeChildren({placeholder});
    }
}

void QVLBrowserViewModel::finish(int result)
{
    if (const auto drive = m_drive.lock()) {
        // A transfer that ended meanwhile has given the drive a new tree.
        if (const auto tree = drive->rootFileItem(); tree && tree != m_rootFileItem)
            SavedSelection(*m_rootFileItem).restoreIn(*tree);
        drive->contentSelectionChanged();
    }
    if (m_completionBlock)
        m_completionBlock(result);
}

} // namespace orvane
