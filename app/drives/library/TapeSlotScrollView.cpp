#include "app/drives/library/TapeSlotScrollView.h"

#include "app/drives/library/QVLLibraryCollectionView.h"

#include <QScrollBar>

#include <algorithm>

namespace orvane {

namespace {

/// The deeper a drag is in this band along an edge, the faster the grid scrolls.
constexpr int kScrollBand = 36;
constexpr std::chrono::milliseconds kScrollInterval{20};

} // namespace

TapeSlotScrollView::TapeSlotScrollView(QVLLibraryCollectionView* grid)
    : m_grid(grid)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(grid);

    m_scrollTimer.setInterval(kScrollInterval);
    connect(&m_scrollTimer, &QTimer::timeout, this, &TapeSlotScrollView::scrollTowardsDrag);
    connect(grid, &QVLLibraryCollectionView::dragMoved, this, &TapeSlotScrollView::followDrag);
}

void TapeSlotScrollView::followDrag(QPoint pointInGrid)
{
    m_dragPoint = m_grid->mapToParent(pointInGrid);
    if (!m_scrollTimer.isActive())
        m_scrollTimer.start();
}

int TapeSlotScrollView::scrollStep() const
{
    const int depthAtTop = std::max(0, kScrollBand - m_dragPoint.y());
    const int depthAtBottom = std::max(0, kScrollBand - (viewport()->height() - m_dragPoint.y()));
    return depthAtBottom - depthAtTop;
}

void TapeSlotScrollView::scrollTowardsDrag()
{
    if (!m_grid->draggingWithinBounds() || scrollStep() == 0)
        return m_scrollTimer.stop();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + scrollStep());
    m_grid->highlightDropTargetAt(m_grid->mapFromParent(m_dragPoint));
}

} // namespace orvane
