#include "app/widgets/QVCCollectionViewGridLayout.h"

namespace orvane {

QVCCollectionViewGridLayout::QVCCollectionViewGridLayout(QWidget* parent)
    : QListView(parent)
{
    setViewMode(IconMode);
    setMovement(Static);
    setResizeMode(Adjust);
    setSelectionRectVisible(false);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(NoFrame);
    viewport()->setAutoFillBackground(false);
    setMinimumInteritemSpacing(20);
}

} // namespace orvane
