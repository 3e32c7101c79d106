#pragma once

#include "app/drives/library/LibraryContents.h"

#include <QWidget>

namespace orvane {

class QVLLibrarySlotItem;

/// Rows of slot items, out of which cartridges are dragged and on which they are dropped.
///
/// A drag carries its source address and the view's drag token, and nothing of it is kept here. So
/// an abandoned drag leaves nothing behind, and one with another token is never taken.
class QVLLibraryCollectionView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 20;

    QVLLibraryCollectionView(int maximumColumns, int margin, QWidget* parent = nullptr);

    const QList<QVLLibrarySlotItem*>& items() const { return m_items; }
    void setPlaces(const QList<LibraryPlace>& places);
    /// While busy, nothing is dragged or dropped.
    void setBusy(bool isBusy);
    /// Views with the same token take each other's cartridges.
    void setDragToken(const QByteArray& token) { m_dragToken = token; }

    bool draggingWithinBounds() const { return m_draggingWithinBounds; }
    /// Marks the slot that a drop at this point would fill.
    void highlightDropTargetAt(QPoint point);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

signals:
    void draggingWithinBoundsChanged(bool isWithin);
    void dragMoved(QPoint point);
    void cartridgeDropped(int fromAddress, int toAddress);
    void moveRequested(QVLLibrarySlotItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QVLLibrarySlotItem* makeItem(const LibraryPlace& place);
    int columnsForWidth(int width) const;
    int widthForColumns(int columns) const;
    void layOutItems();

    void beginDrag(QVLLibrarySlotItem* item, QPoint grip);
    std::optional<int> sourceAddressOf(const QDropEvent& event) const;
    QVLLibrarySlotItem* dropTargetAt(QPoint point) const;
    void setDropTarget(QVLLibrarySlotItem* item);
    void setDraggingWithinBounds(bool isWithin);

    const int m_maximumColumns;
    const int m_margin;
    QList<QVLLibrarySlotItem*> m_items;
    QVLLibrarySlotItem* m_dropTarget = nullptr;
    QByteArray m_dragToken;
    bool m_isBusy = false;
    bool m_isDragSource = false;
    bool m_draggingWithinBounds = false;
};

} // namespace orvane
