#include "app/flows/browser/BrowserColumn.h"

#include "app/flows/browser/QVLBrowserCell.h"
#include "app/widgets/FocusOutline.h"
#include "platform/Text.h"

#include <QKeyEvent>

namespace orvane {

using Item = BrowserColumn::Item;

namespace {

Qt::CheckState checkStateOf(const Item& item)
{
    switch (item.controlState()) {
    case ControlState::On: return Qt::Checked;
    case ControlState::Mixed: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

} // namespace

class BrowserColumn::RowModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(Rows rows)
    {
        if (rows == m_rows)
            return;
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    Item* itemAt(int row) const { return row >= 0 && row < rowCount() ? (*m_rows)[row] : nullptr; }

    QModelIndex indexOf(const Item* item) const
    {
        return item && m_rows ? index(int(std::ranges::find(*m_rows, item) - m_rows->begin()))
                              : QModelIndex();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return m_rows && !parent.isValid() ? int(m_rows->size()) : 0;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Item* item = itemAt(index.row());
        if (item && role == Qt::DisplayRole)
            return toQString(item->encodedName());
        if (item && role == Qt::CheckStateRole)
            return checkStateOf(*item);
        return {};
    }

private:
    Rows m_rows;
};

BrowserColumn::BrowserColumn(bool hasCheckboxes)
    : m_hasCheckboxes(hasCheckboxes)
    , m_rowModel(new RowModel(this))
{
    setModel(m_rowModel);
    setItemDelegate(hasCheckboxes ? new QVLBrowserCheckboxCell(this) : new QVLBrowserCell(this));
    setUniformItemSizes(true);
    setFrameShape(NoFrame);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FocusOutline::addTo(this);
}

Item& BrowserColumn::itemAt(const QModelIndex& index)
{
    return *static_cast<const RowModel*>(index.model())->itemAt(index.row());
}

void BrowserColumn::setFolder(Item* folder, Rows rows)
{
    m_folder = folder;
    m_rowModel->setRows(std::move(rows));
}

Item* BrowserColumn::firstItem() const
{
    return m_rowModel->itemAt(0);
}

void BrowserColumn::highlight(const Item* item)
{
    selectionModel()->setCurrentIndex(m_rowModel->indexOf(item),
                                      QItemSelectionModel::ClearAndSelect);
}

void BrowserColumn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_folder)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return emit picked(m_folder);

    const bool isOnCheckbox =
        m_hasCheckboxes
        && QVLBrowserCheckboxCell::hitAreaForCellFrame(visualRect(index)).contains(event->pos());
    Item* item = &itemAt(index);
    emit picked(item);
    if (isOnCheckbox)
        emit checkboxClicked(item);
}

void BrowserColumn::keyPressEvent(QKeyEvent* event)
{
    Item* selected = selectedItem();
    switch (event->key()) {
    case Qt::Key_Space:
        if (selected && m_hasCheckboxes)
            emit checkboxClicked(selected);
        return;
    case Qt::Key_Left: return emit picked(m_folder);
    case Qt::Key_Right: return emit descended();
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!selected)
            return emit descended();
        return moveSelection(event);
    case Qt::Key_Backspace: return event->ignore();
    default: return moveSelection(event);
    }
}

Item* BrowserColumn::selectedItem() const
{
    const QModelIndexList rows = selectedIndexes();
    return rows.isEmpty() ? nullptr : &itemAt(rows.first());
}

/// The list knows its paging keys, and how to find a typed name.
void BrowserColumn::moveSelection(QKeyEvent* event)
{
    const Item* before = selectedItem();
    QListView::keyPressEvent(event);
    if (Item* now = selectedItem(); now != before)
        emit picked(now ? now : m_folder);
}

} // namespace orvane
