#pragma once

#include <QWidget>

namespace orvane {

class QVLDottedLineBox;
class QVLDriveSlotsIconView;
class QVLLibraryCollectionView;

/// The drive's area of the library view. An empty, idle drive shows a dashed frame and an arrow,
/// which light up under a drag.
class QVLLibraryDriveSlotsViewController : public QWidget {
    Q_OBJECT

public:
    explicit QVLLibraryDriveSlotsViewController(QWidget* parent = nullptr);

    QVLLibraryCollectionView* driveSlotsCollectionView() const { return m_collectionView; }
    void setOccupied(bool isOccupied);
    void setBusy(bool isBusy);

private:
    void refresh();

    QVLDottedLineBox* m_frame;
    QVLDriveSlotsIconView* m_iconView;
    QVLLibraryCollectionView* m_collectionView;
    bool m_isOccupied = false;
    bool m_isBusy = false;
};

} // namespace orvane
