#pragma once

#include "app/base/QVLFlowContentViewController.h"
#include "app/drives/QVLDrivesCollectionViewModel.h"

class QLabel;

namespace orvane {

class QVCDriveCollectionViewItem;
class QVLDriveFormatViewModel;
class Sheet;
class TileGrid;

/// The drive panel: a tile for each drive, and the prompts, alerts and sheets that the tiles open.
/// Whatever is open for a drive closes when that drive goes.
class QVLDrivesCollectionViewController
    : public QVLFlowContentViewController<QVLDrivesCollectionViewModel> {
    Q_OBJECT

public:
    explicit QVLDrivesCollectionViewController(QVLDrivesCollectionViewModel& viewModel);

    /// Null for a drive that is not shown.
    QVCDriveCollectionViewItem* tileForDrive(const QVTLTODrivePtr& drive) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bindViewModel();
    void reloadTiles();
    void refreshSelection();
    QVCDriveCollectionViewItem* makeTile(const QVTLTODrivePtr& drive);
    void toggleDriveMount(const QVTLTODrivePtr& drive);

    void beginSheetForDrive(Sheet* sheet, const QVTLTODrivePtr& drive,
                            std::function<void(int code)> onEnd = {});
    void throwAlertForDrive(const QVTLTODrivePtr& drive, const Error& error);
    void openDriveRenameWindowForDrive(const QVTLTODrivePtr& drive);
    void openDriveRepairPromptForDrive(const QVTLTODrivePtr& drive);
    void openDriveFormatWindowForDrive(const QVTLTODrivePtr& drive);
    void openDriveLibraryWindowForDrive(const QVTLTODrivePtr& drive);

    TileGrid* m_collectionView;
    QLabel* m_label;
    QList<QVCDriveCollectionViewItem*> m_tiles;
    /// It outlives each sheet, so that a failed format offers its name and serial again.
    std::shared_ptr<QVLDriveFormatViewModel> m_driveFormatViewModel;
};

} // namespace orvane
