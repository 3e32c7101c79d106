#pragma once

#include "app/base/QVLFlowContentViewController.h"
#include "app/drives/QVLDrivesCollectionViewModel.h"

class QLabel;

namespace orvane {

class QVCDriveCollectionViewItem;
class Sheet;
class TileGrid;

/// The drive panel: a tile for each drive, and the prompts, alerts and sheets that the tiles open.
/// Whatever is open for a drive closes when that drive goes.
class QVLDrivesCollectionViewController
    : public QVLFlowContentViewController<QVLDrivesCollectionViewModel> {
    Q_OBJECT

public:
    explicit QVLDrivesCollectionViewController(QVLDrivesCollectionViewModel& viewModel);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bindViewModel();
    void reloadTiles();
    void refreshSelection();
    /// Null for a drive that is not shown.
    QVCDriveCollectionViewItem* tileForDrive(const QVTLTODrivePtr& drive) const;
    QVCDriveCollectionViewItem* makeTile(const QVTLTODrivePtr& drive);
    void toggleDriveMount(const QVTLTODrivePtr& drive);

    /// The sheet ends as Rejected when the drive goes.
    void beginSheetForDrive(Sheet* sheet, const QVTLTODrivePtr& drive,
                            std::function<void(int code)> onEnd = {});
    /// Also when the cartridge leaves, so that the answer cannot hit the next one.
    void beginSheetForTape(Sheet* sheet, const QVTLTODrivePtr& drive,
                           std::function<void(int code)> onEnd);
    void throwAlertForDrive(const QVTLTODrivePtr& drive, const Error& error);
    void openDriveRenameWindowForDrive(const QVTLTODrivePtr& drive);
    void openDriveRepairPromptForDrive(const QVTLTODrivePtr& drive);
    void openDriveFormatWindowForDrive(const QVTLTODrivePtr& drive);
    void openDriveLibraryWindowForDrive(const QVTLTODrivePtr& drive);
    void beginSheetForManifestCreation(const QVTLTODrivePtr& drive);

    TileGrid* m_collectionView;
    QLabel* m_label;
    QList<QVCDriveCollectionViewItem*> m_tiles;
    /// The name and the serial of a format that failed, by drive, to be offered again.
    QHash<QByteArray, std::pair<QString, QString>> m_failedFormats;
};

} // namespace orvane
