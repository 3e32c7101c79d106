#include "app/shell/logs/QVLOutlineView.h"

#include "app/drawing/Artwork.h"
#include "app/drawing/Paint.h"
#include "app/widgets/FocusOutline.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <set>

namespace orvane {

namespace {

constexpr QSize kIconSize(16, 16);
constexpr int kRowHeight = 26;
constexpr int kPathRole = Qt::UserRole;

/// Draws the selection as active wherever the focus is, since it tells which log is previewed.
class QVITransferLogsTableRowView : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state.setFlag(QStyle::State_Active);
        option->state.setFlag(QStyle::State_HasFocus, false);
    }
};

std::string pathOf(const QTreeWidgetItem* row)
{
    return row->data(0, kPathRole).toByteArray().toStdString();
}

} // namespace

QVLOutlineView::QVLOutlineView()
    : m_folderIcon(artwork(Artwork::Folder, kIconSize))
    , m_fileIcon(artwork(Artwork::File, kIconSize))
{
    setAccessibleName(tr("Transfer Logs"));
    setFont(systemFont(12));
    setFrameShape(QFrame::NoFrame);
    setHeaderHidden(true);
    setIconSize(kIconSize);
    setIndentation(16);
    setItemDelegate(new QVITransferLogsTableRowView(this));
    setSelectionMode(ExtendedSelection);
    setTextElideMode(Qt::ElideMiddle);
    setUniformRowHeights(true);
    FocusOutline::addTo(this);
}

void QVLOutlineView::setNodes(const std::vector<QVIOutlineViewNode>& nodes)
{
    const QSignalBlocker quiet(this);
    const QList<int> selection = selectionIndexPath();
    const int scrollPosition = verticalScrollBar()->value();
    std::set<std::string> openFolders;
    for (QTreeWidgetItemIterator row(this); *row; ++row) {
        if ((*row)->isExpanded())
            openFolders.insert(pathOf(*row));
    }

    QList<QTreeWidgetItem*> rows;
    for (const QVIOutlineViewNode& node : nodes)
        rows << makeRow(node);
    clear();
    addTopLevelItems(rows);

    for (QTreeWidgetItemIterator row(this); *row; ++row) {
        if (openFolders.contains(pathOf(*row)))
            (*row)->setExpanded(true);
    }
    setSelectionIndexPath(selection.isEmpty() ? QList{0} : selection);
    doItemsLayout();
    verticalScrollBar()->setValue(scrollPosition);
}

std::vector<std::string> QVLOutlineView::selectedPaths() const
{
    std::vector<std::string> paths;
    for (const QTreeWidgetItem* row : selectedItems())
        paths.push_back(pathOf(row));
    return paths;
}

void QVLOutlineView::selectNextAvailableRow(const std::string& trashedPath)
{
    const auto selection = selectedItems();
    if (selection.isEmpty())
        return;
    const QTreeWidgetItem* selected = selection.last();
    if (pathOf(selected) != trashedPath && itemBelow(selected))
        return;
    if (QTreeWidgetItem* above = itemAbove(selected))
        setCurrentItem(above, 0, QItemSelectionModel::ClearAndSelect);
}

void QVLOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool isByMouse = event->reason() == QContextMenuEvent::Mouse;
    const QTreeWidgetItem* row = isByMouse ? itemAt(event->pos()) : currentItem();
    if (!row)
        return;

    // The rows may be replaced while the menu is open, so it keeps the path.
    const std::string path = pathOf(row);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("Show in File Manager"), this,
                    [this, path] { emit showInFileManagerChosen(path); });
    menu->addAction(tr("Move to Trash"), this, [this, path] { emit moveToTrashChosen(path); });
    menu->popup(event->globalPos());
}

void QVLOutlineView::mousePressEvent(QMouseEvent* event)
{
    // The context menu acts on the row under the mouse, and leaves the selection where it is.
    if (event->button() != Qt::RightButton)
        QTreeWidget::mousePressEvent(event);
}

QTreeWidgetItem* QVLOutlineView::makeRow(const QVIOutlineViewNode& node) const
{
    auto* row = new QTreeWidgetItem({node.nodeTitle});
    row->setIcon(0, node.isFolder ? m_folderIcon : m_fileIcon);
    row->setData(0, kPathRole, QByteArray::fromStdString(node.path));
    if (!node.isLeaf)
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    for (const QVIOutlineViewNode& child : node.children)
        row->addChild(makeRow(child));
    return row;
}

QList<int> QVLOutlineView::selectionIndexPath() const
{
    QList<int> indexPath;
    for (QModelIndex index = selectedIndexes().value(0); index.isValid(); index = index.parent())
        indexPath.prepend(index.row());
    return indexPath;
}

void QVLOutlineView::setSelectionIndexPath(const QList<int>& indexPath)
{
    QTreeWidgetItem* row = invisibleRootItem();
    for (const int position : indexPath) {
        if (row->childCount() == 0)
            break;
        row = row->child(std::min(position, row->childCount() - 1));
    }
    if (row != invisibleRootItem())
        setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect);
}

} // namespace orvane
