#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace orvane {

class DiskTile;

/// Takes dropped files anywhere in its bounds. In its middle it shows a tile, or else the dashed
/// drop zone, which may be clicked.
class QVCSourceCollectionView : public QWidget {
    Q_OBJECT

public:
    using Paths = std::vector<std::string>;

    explicit QVCSourceCollectionView(std::function<bool(const Paths&)> canAcceptPaths);

    /// Takes over the tile, which may be null, and drops the one before.
    void setTile(DiskTile* tile);
    /// Takes over the button, which stands under the badge of the empty drop zone.
    void setEmptyStateButton(QWidget* button);

signals:
    void pathsDropped(const std::vector<std::string>& paths);
    void dropZoneClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QRect dropZone() const;
    bool isOverEmptyDropZone(QPoint point) const;
    void setHasMouse(bool hasMouse);
    void setDragging(bool isDragging);
    void arrange();

    const std::function<bool(const Paths&)> m_canAcceptPaths;
    DiskTile* m_tile = nullptr;
    QWidget* m_emptyStateButton = nullptr;
    bool m_hasMouse = false;
    bool m_isDragging = false;
};

} // namespace orvane
