#pragma once

#include <QScrollArea>
#include <QTimer>

namespace orvane {

class QVLLibraryCollectionView;

/// Scrolls the grid of slots, also while a cartridge is held near its upper or lower edge.
class TapeSlotScrollView : public QScrollArea {
    Q_OBJECT

public:
    /// Takes the grid over.
    explicit TapeSlotScrollView(QVLLibraryCollectionView* grid);

private:
    void followDrag(QPoint pointInGrid);
    int scrollStep() const;
    void scrollTowardsDrag();

    QVLLibraryCollectionView* m_grid;
    QPoint m_dragPoint; ///< In the viewport.
    QTimer m_scrollTimer;
};

} // namespace orvane
