#include "app/drives/TileGrid.h"

#include "app/drives/DiskTile.h"

namespace orvane {

TileGrid::TileGrid(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(new QWidget);
    widget()->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void TileGrid::setTiles(QWidgetList tiles)
{
    m_tiles = std::move(tiles);
    for (QWidget* tile : std::as_const(m_tiles)) {
        if (tile->parentWidget() != widget())
            tile->setParent(widget());
        tile->show();
    }
    placeTiles();
}

void TileGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeTiles();
}

void TileGrid::placeTiles()
{
    constexpr QSize tile = DiskTile::kSize;
    const QSize room = viewport()->size();
    const int count = int(m_tiles.size());
    const int columns = std::max(1, std::min(count, room.width() / tile.width()));
    const int rowsHeight = (count + columns - 1) / columns * tile.height();
    widget()->resize(room.width(), std::max(room.height(), rowsHeight));

    const int gap = (room.width() - columns * tile.width()) / (columns + 1);
    const int top = (widget()->height() - rowsHeight) / 2;
    for (int index = 0; index < count; ++index)
        m_tiles[index]->move(gap + index % columns * (tile.width() + gap),
                             top + index / columns * tile.height());
}

} // namespace orvane
