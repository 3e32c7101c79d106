#include "app/base/SavedSelection.h"

#include "engine/record/QVLBrowserItemStub.h"
#include "platform/Paths.h"
#include "tapekit/content/LTFSEncoding.h"

namespace orvane {

namespace {

using Item = QVTLTFSSelectableFileItem;

Item* itemOrPlaceholder(Item& root, const std::string& path)
{
    if (!isAtOrBelow(path, root.path()))
        return nullptr;
    if (Item* item = root.childWithPath(path))
        return item;
    Item* parent = itemOrPlaceholder(root, parentPath(path));
    return QVLBrowserItemStub::addTo(*parent, decodedString(lastPathComponent(path)));
}

} // namespace

SavedSelection::SavedSelection(Item& root)
{
    for (const Item* item : root.selection()) {
        const bool includesContent =
            item->hasChildren() && item->lastChild()->controlState() != ControlState::Off;
        m_picks.push_back({item->path(), includesContent, item->isStub()});
    }
}

void SavedSelection::restoreIn(Item& root) const
{
    root.deselect();
    for (const Pick& pick : m_picks) {
        Item* item =
            pick.isPlaceholder ? itemOrPlaceholder(root, pick.path) : root.childWithPath(pick.path);
        if (!item)
            continue;
        // Not select(): an only child would turn its parent on, and the pick would climb.
        if (pick.includesContent)
            item->childrenChangeState(ControlState::On);
        item->selectAsFolder();
    }
}

} // namespace orvane
