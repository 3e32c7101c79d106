#include "app/flows/browser/QVLBrowserController.h"

#include "app/flows/browser/QVLBrowser.h"

namespace orvane {

QVLBrowserController::QVLBrowserController(QVLBrowser& browser, Item& rootFileItem,
                                           Predicate filterPredicate, bool isToggleable)
    : m_browser(browser)
    , m_rootFileItem(rootFileItem)
    , m_filterPredicate(std::move(filterPredicate))
{
    browser.load(
        rootFileItem, [this](Item& folder) { return rowsOf(folder); }, isToggleable);
    if (isToggleable)
        connect(&browser, &QVLBrowser::checkboxClicked, this,
                &QVLBrowserController::browserCheckboxClicked);
    else
        connect(&browser, &QVLBrowser::selectionChanged, this,
                [this] { emit selectionChanged(selection()); });
}

QVLBrowserController::Items QVLBrowserController::selection() const
{
    Item* selected = m_browser.selectedItem();
    return selected == &m_rootFileItem ? Items{} : Items{selected};
}

void QVLBrowserController::toggleFileSelection()
{
    changeState(m_rootFileItem, m_rootFileItem.selection().empty());
}

void QVLBrowserController::reloadBrowserTree(Item& itemToSelect)
{
    m_rows.clear();
    m_browser.selectItem(itemToSelect);
}

BrowserColumn::Rows QVLBrowserController::rowsOf(Item& folder)
{
    BrowserColumn::Rows& cached = m_rows[&folder];
    if (cached)
        return cached;

    Items rows;
    for (auto* child : Item::sortedContents(folder.QVTLTFSFileItem::children())) {
        if (auto* item = static_cast<Item*>(child); m_filterPredicate(*item))
            rows.push_back(item);
    }
    cached = std::make_shared<const Items>(std::move(rows));
    return cached;
}

/// A mixed row turns off.
void QVLBrowserController::browserCheckboxClicked(Item* item)
{
    changeState(*item, item->controlState() == ControlState::Off);
}

void QVLBrowserController::changeState(Item& item, bool isTicked)
{
    item.userChangeState(isTicked ? ControlState::On : ControlState::Off);
    m_browser.redrawRows();
    emit selectionChanged(m_rootFileItem.selection());
}

} // namespace orvane
