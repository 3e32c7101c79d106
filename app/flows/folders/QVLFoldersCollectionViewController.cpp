#include "app/flows/folders/QVLFoldersCollectionViewController.h"

#include "app/base/OpenPanel.h"
#include "app/flows/folders/QVCFoldersCollectionViewItem.h"
#include "app/flows/folders/QVCSourceCollectionView.h"
#include "app/widgets/QVLHoverButton.h"

#include <QBoxLayout>

namespace orvane {
using Paths = QVLFoldersCollectionViewModel::Paths;

QVLFoldersCollectionViewController::QVLFoldersCollectionViewController(
    QVLFoldersCollectionViewModel& viewModel)
    : QVLFlowContentViewController(viewModel)
    , m_collectionView(new QVCSourceCollectionView(
          [&viewModel](const Paths& paths) { return viewModel.canAcceptPaths(paths); }))
    , m_browseButton(new QVLHoverButton(tr("Browse...")))
{
    m_browseButton->setObjectName("browseButton");
    m_collectionView->setEmptyStateButton(m_browseButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_collectionView);

    const auto browse = [this] { beginSheetModalForOpenPanel(PanelMode::add); };
    connect(m_browseButton, &QAbstractButton::clicked, this, browse);
    connect(m_collectionView, &QVCSourceCollectionView::dropZoneClicked, this, browse);
    connect(m_collectionView, &QVCSourceCollectionView::pathsDropped, &viewModel,
            [&viewModel](const Paths& paths) { viewModel.addFolderWithPaths(paths); });
    connect(&viewModel, &QVLFoldersCollectionViewModel::foldersChanged, this,
            &QVLFoldersCollectionViewController::refresh);
    refresh();
}

void QVLFoldersCollectionViewController::refresh()
{
    m_collectionView->setTile(viewModel().isPopulated() ? makeTile() : nullptr);
}

QVCFoldersCollectionViewItem* QVLFoldersCollectionViewController::makeTile()
{
    using Tile = QVCFoldersCollectionViewItem;
    auto* tile = new Tile(viewModel().folders().front(), viewModel().type());
    connect(tile, &Tile::replaceSelection, this,
            [this] { beginSheetModalForOpenPanel(PanelMode::replace); });
    connect(tile, &Tile::addSelection, this,
            [this] { beginSheetModalForOpenPanel(PanelMode::add); });
    connect(tile, &Tile::clearSelection, this, [this] { viewModel().removeFolderAtIndexPath(0); });
    return tile;
}

void QVLFoldersCollectionViewController::beginSheetModalForOpenPanel(PanelMode mode)
{
    const auto choice = viewModel().canAcceptMultipleFilesAndFolders()
                            ? OpenPanel::Choice::filesAndFolders
                            : OpenPanel::Choice::oneFolder;
    showOpenPanel(this, choice, viewModel().openPanelBaseURL(), [this, mode](const Paths& paths) {
        if (mode == PanelMode::add)
            viewModel().addFolderWithPaths(paths);
        else
            viewModel().replaceFolderAtIndexPath(0, paths);
    });
}

} // namespace orvane
