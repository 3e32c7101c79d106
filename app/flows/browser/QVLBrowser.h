#pragma once

#include "app/flows/browser/BrowserColumn.h"

#include <QScrollArea>

#include <functional>

class QBoxLayout;

namespace orvane {

/// Shows a tree as resizable columns: one for each folder on the way to the selected item, and one
/// for that item's content. The arrow keys walk the tree, and the space bar works the check box.
class QVLBrowser : public QScrollArea {
    Q_OBJECT

public:
    using Item = BrowserColumn::Item;
    using DataSource = std::function<BrowserColumn::Rows(Item& folder)>;

    QVLBrowser();

    void load(Item& root, DataSource dataSource, bool hasCheckboxes);
    /// Lets go of every item.
    void unload();

    /// The root while no row is selected.
    Item* selectedItem() const { return m_selectedItem; }
    /// Asks the data source again, and opens the way to the item. It sends no signal.
    void selectItem(Item& item);
    void redrawRows();

signals:
    void selectionChanged();
    void checkboxClicked(orvane::BrowserColumn::Item* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addColumn();
    void pick(Item* item);
    void descend();
    void activateColumn(int index);
    void showColumns();

    DataSource m_dataSource;
    bool m_hasCheckboxes = false;
    Item* m_selectedItem = nullptr;
    int m_openColumns = 0;
    QBoxLayout* m_columnLayout;
    QList<BrowserColumn*> m_columns;
};

} // namespace orvane
