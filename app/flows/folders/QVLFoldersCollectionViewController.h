#pragma once

#include "app/base/QVLFlowContentViewController.h"
#include "app/flows/folders/QVLFoldersCollectionViewModel.h"

class QAbstractButton;

namespace orvane {

class QVCFoldersCollectionViewItem;
class QVCSourceCollectionView;

/// The view of the folders step: a drop zone with a Browse button, or with the chosen folder as a
/// tile. Every way of adding paths aims at the first folder, so there is never a second tile.
class QVLFoldersCollectionViewController
    : public QVLFlowContentViewController<QVLFoldersCollectionViewModel> {
    Q_OBJECT

public:
    explicit QVLFoldersCollectionViewController(QVLFoldersCollectionViewModel& viewModel);

private:
    enum class PanelMode { replace, add };

    void refresh();
    QVCFoldersCollectionViewItem* makeTile();
    void beginSheetModalForOpenPanel(PanelMode mode);

    QVCSourceCollectionView* m_collectionView;
    QAbstractButton* m_browseButton;
};

} // namespace orvane
