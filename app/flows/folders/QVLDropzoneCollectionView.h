#pragma once

#include "app/widgets/QVCCollectionViewGridLayout.h"

namespace orvane {

/// A grid of small tiles, 140 by 100 points each.
class QVLGridCollectionViewLayout : public QVCCollectionViewGridLayout {
    Q_OBJECT

public:
    explicit QVLGridCollectionViewLayout(QWidget* parent = nullptr);
};

/// The same grid inside the frame of a drop zone.
class QVLDropzoneCollectionView : public QVLGridCollectionViewLayout {
    Q_OBJECT

public:
    using QVLGridCollectionViewLayout::QVLGridCollectionViewLayout;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
