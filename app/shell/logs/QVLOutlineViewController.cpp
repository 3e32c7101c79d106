#include "app/shell/logs/QVLOutlineViewController.h"

#include "app/shell/logs/QVLOutlineView.h"
#include "app/shell/logs/QVLOutlineViewModel.h"

#include <QBoxLayout>

namespace orvane {

QVLOutlineViewController::QVLOutlineViewController(QVLOutlineViewModel& viewModel)
    : m_outlineView(new QVLOutlineView)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_outlineView);
    bindViewModel(viewModel);
}

bool QVLOutlineViewController::commandModifierKeyPressed(const QKeyEvent& event)
{
    return QVLOutlineViewModel::commandModifierKeyPressed(event, m_outlineView->selectedPaths());
}

void QVLOutlineViewController::bindViewModel(QVLOutlineViewModel& viewModel)
{
    const auto publishSelection = [this, &viewModel] {
        viewModel.selectionChanged(m_outlineView->selectedPaths());
    };
    connect(m_outlineView, &QTreeWidget::itemSelectionChanged, this, publishSelection);
    connect(&viewModel, &QVLOutlineViewModel::updatedDirectoryContentSignal, this,
            [this, publishSelection](const QVLOutlineViewModel::Nodes& nodes) {
                m_outlineView->setNodes(nodes);
                publishSelection();
            });

    connect(m_outlineView, &QVLOutlineView::showInFileManagerChosen, this,
            &QVLOutlineViewModel::showFileInFileManager);
    connect(m_outlineView, &QVLOutlineView::moveToTrashChosen, this,
            [this](const std::string& path) {
                QVLOutlineViewModel::moveFileToTrash(path);
                m_outlineView->selectNextAvailableRow(path);
            });

    viewModel.sendSignalWithDirectoryContents();
}

} // namespace orvane
