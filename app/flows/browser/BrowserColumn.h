#pragma once

#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include <QListView>

#include <memory>
#include <vector>

namespace orvane {

/// One column of a QVLBrowser: the rows of one folder. It only reports what the user does; the
/// browser decides what is selected.
class BrowserColumn : public QListView {
    Q_OBJECT

public:
    using Item = QVTLTFSSelectableFileItem;
    using Rows = std::shared_ptr<const std::vector<Item*>>;

    explicit BrowserColumn(bool hasCheckboxes);

    /// The item of a row of any column.
    static Item& itemAt(const QModelIndex& index);

    /// Both are null in a column that shows no folder.
    void setFolder(Item* folder, Rows rows);
    Item* folder() const { return m_folder; }
    Item* firstItem() const;
    /// Selects the item's row, or none, without reporting it.
    void highlight(const Item* item);

signals:
    /// The user went to a row, or to the column's own folder.
    void picked(orvane::BrowserColumn::Item* item);
    void checkboxClicked(orvane::BrowserColumn::Item* item);
    /// The user wants to go into the selected folder.
    void descended();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    class RowModel;

    Item* selectedItem() const;
    void moveSelection(QKeyEvent* event);

    const bool m_hasCheckboxes;
    RowModel* m_rowModel;
    Item* m_folder = nullptr;
};

} // namespace orvane
