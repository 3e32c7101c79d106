#pragma once

#include <QScrollArea>

namespace orvane {

/// Shows disk tiles in evenly spaced rows, in the middle while they fit. More rows scroll.
class TileGrid : public QScrollArea {
    Q_OBJECT

public:
    explicit TileGrid(QWidget* parent = nullptr);

    /// The grid becomes the tiles' parent. The caller deletes those that it leaves out.
    void setTiles(QWidgetList tiles);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTiles();

    QWidgetList m_tiles;
};

} // namespace orvane
