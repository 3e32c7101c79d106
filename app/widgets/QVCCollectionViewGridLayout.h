#pragma once

#include <QListView>

namespace orvane {

/// A frameless, transparent view that lays tiles out in rows, 20 points apart.
class QVCCollectionViewGridLayout : public QListView {
    Q_OBJECT
public:
    explicit QVCCollectionViewGridLayout(QWidget* parent = nullptr);

    /// The same gap also lies between the tiles and the view's edges.
    int minimumInteritemSpacing() const { return spacing(); }
    void setMinimumInteritemSpacing(int gap) { setSpacing(gap); }

    using QListView::setViewportMargins;
};

} // namespace orvane
