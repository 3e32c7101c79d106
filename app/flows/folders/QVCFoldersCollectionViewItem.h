#pragma once

#include "app/base/QVIViewModelBasedViewController.h"
#include "app/drives/DiskTile.h"
#include "app/flows/folders/QVLFoldersCollectionViewItemViewModel.h"

#include <optional>

namespace orvane {

/// The tile of the chosen folders. Its menu changes, extends or clears the choice, and dragging it
/// out of the window clears it too.
class QVCFoldersCollectionViewItem
    : public QVIViewModelBasedViewController<QVLFoldersCollectionViewItemViewModel, DiskTile> {
    Q_OBJECT

public:
    QVCFoldersCollectionViewItem(const std::shared_ptr<QVLFolder>& folder, QVLType type);

signals:
    void replaceSelection();
    void addSelection();
    void clearSelection();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshSize();
    void drag(QPoint grip);

    std::optional<QPoint> m_pressPoint;
    bool m_isDragged = false;
};

} // namespace orvane
