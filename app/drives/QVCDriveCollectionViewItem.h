#pragma once

#include "app/base/QVIViewModelBasedViewController.h"
#include "app/drives/DiskTile.h"
#include "app/drives/QVLDriveCollectionViewItemViewModel.h"

class QPushButton;

namespace orvane {

class BusySpinner;
class ElidedLabel;

/// One drive's tile. It only says what the user asks for; the panel, its parent, acts.
class QVCDriveCollectionViewItem
    : public QVIViewModelBasedViewController<QVLDriveCollectionViewItemViewModel, DiskTile> {
    Q_OBJECT

public:
    QVCDriveCollectionViewItem(const QVTLTODrivePtr& drive, QVLType type);

    const QVTLTODrivePtr& drive() const { return viewModel().drive(); }
    QPushButton* actionButton() const { return m_actionButton; }
    QWidget* catalogWarningField() const { return m_catalogWarningField; }

signals:
    void toggleSelect();
    void showDriveContent();
    void toggleDriveMount();
    void toggleDriveLoad();
    void openLibrarySidecar();
    void formatDrive();
    void renameDrive();
    void repairDrive();
    void createManifest();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makeCatalogWarning();
    void makeMenu();
    void refreshTile();
    void refreshMenu();

    QPushButton* m_actionButton;
    BusySpinner* m_progressIndicator;
    /// The warning's mark and words, below the status line or the action button.
    QWidget* m_catalogWarningField;
    ElidedLabel* m_catalogWarningText;
    /// Where the name and the status line stand without a warning.
    QRect m_textFrame;
    QRect m_subTextFrame;
    QAction* m_selectMenuItem = nullptr;
    QAction* m_mountMenuItem = nullptr;
    QAction* m_loadMenuItem = nullptr;
    QAction* m_libraryMenuItem = nullptr;
    QAction* m_formatMenuItem = nullptr;
    QAction* m_renameMenuItem = nullptr;
    QAction* m_repairMenuItem = nullptr;
    QAction* m_createManifestMenuItem = nullptr;
};

} // namespace orvane
