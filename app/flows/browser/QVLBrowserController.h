#pragma once

#include "app/flows/browser/BrowserColumn.h"

#include <functional>
#include <unordered_map>

namespace orvane {

class QVLBrowser;

/// Feeds a QVLBrowser from a tape's tree, and applies the user's ticks to that tree. A folder is
/// sorted when it is first shown. The sheet's view owns it.
class QVLBrowserController : public QObject {
    Q_OBJECT

public:
    using Item = QVTLTFSSelectableFileItem;
    using Items = std::vector<Item*>;
    using Predicate = std::function<bool(const Item&)>;

    /// With check boxes the ticks are the selection; without, the selected row is.
    QVLBrowserController(QVLBrowser& browser, Item& rootFileItem, Predicate filterPredicate,
                         bool isToggleable);

    /// The item of the selected row, if there is one.
    Items selection() const;
    /// Ticks everything when nothing is ticked, and otherwise nothing.
    void toggleFileSelection();
    /// For after a placeholder was added or removed. It selects the item's row, without a signal.
    void reloadBrowserTree(Item& itemToSelect);

signals:
    void selectionChanged(const std::vector<orvane::QVTLTFSSelectableFileItem*>& items);

private:
    BrowserColumn::Rows rowsOf(Item& folder);
    void browserCheckboxClicked(Item* item);
    void changeState(Item& item, bool isTicked);

    QVLBrowser& m_browser;
    Item& m_rootFileItem;
    const Predicate m_filterPredicate;
    std::unordered_map<const Item*, BrowserColumn::Rows> m_rows;
};

} // namespace orvane
