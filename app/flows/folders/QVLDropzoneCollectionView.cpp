#include "app/flows/folders/QVLDropzoneCollectionView.h"

#include "app/drawing/QVCStyleKit.h"

namespace orvane {

namespace {
constexpr QSize kItemSize(140, 100);
} // namespace

QVLGridCollectionViewLayout::QVLGridCollectionViewLayout(QWidget* parent)
    : QVCCollectionViewGridLayout(parent)
{
    const int gap = minimumInteritemSpacing();
    setGridSize(kItemSize + QSize(gap, gap));
    setViewportMargins(0, gap, 0, gap);
}

void QVLDropzoneCollectionView::paintEvent(QPaintEvent* event)
{
    QVLGridCollectionViewLayout::paintEvent(event);
    Canvas canvas(viewport());
    QVCStyleKit::drawDropZoneViewWithFrame(canvas, canvas.bounds());
}

} // namespace orvane
