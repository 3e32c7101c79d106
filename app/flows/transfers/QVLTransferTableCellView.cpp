#include "app/flows/transfers/QVLTransferTableCellView.h"

#include "app/base/AlertSheet.h"
#include "app/base/ElidedLabel.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/ImageView.h"
#include "engine/QVLTransferController.h"

#include <QLabel>
#include <QPointer>

namespace orvane {

QVLTransferTableCellView::QVLTransferTableCellView(
    std::shared_ptr<QVLTransferController> controller)
    : QVIViewModelBasedViewController(
        std::make_unique<QVLTransferTableCellViewModel>(std::move(controller)))
{
    const QVLTransferTableCellViewModel* model = &viewModel();
    m_imageView->setImage(model->image());
    m_sourceTextField->setText(model->sourceString());
    m_destinationTextField->setText(model->destinationString());
    // A folder of the system's own volume has no volume name to show.
    m_destinationTextField->setHidden(model->destinationString().isEmpty());
    m_pathTextField->setText(model->pathString());

    connect(m_cancelButton, &ImageButton::clicked, this, &QVLTransferTableCellView::cancelPressed);
    connect(m_logButton, &ImageButton::clicked, model,
            &QVLTransferTableCellViewModel::showLogPressed);
    connect(model, &QVLTransferTableCellViewModel::stateChanged, this,
            &QVLTransferTableCellView::refreshState);
    connect(model, &QVLTransferTableCellViewModel::progressChanged, this,
            &QVLTransferTableCellView::refreshProgress);
    refreshState();
    refreshProgress();
}

void QVLTransferTableCellView::cancelPressed()
{
    const auto confirmation = viewModel().cancelConfirmation();
    if (!confirmation)
        return viewModel().cancelPressed();
    showAlert(this, *confirmation, [row = QPointer(this)](int answer) {
        // What ended meanwhile is not cancelled, nor its row removed.
        if (row && answer == kSecondButton && !row->viewModel().transferController()->isFinished())
            row->viewModel().cancelPressed();
    });
}

void QVLTransferTableCellView::refreshState()
{
    const QVLTransferTableCellViewModel& model = viewModel();
    const bool hasEnded = isFinalState(model.transferController()->state());
    m_subTextField->setText(model.subString());
    // How a transfer ended, and above all why it failed, is read whole; a running one keeps to a
    // line that changes as it goes.
    m_subTextField->setShowsWholeText(hasEnded);
    m_progressIndicator->setTheme(model.progressTheme());
    m_logButton->setHidden(model.hidesLogButton());
    m_cancelButton->setEnabled(model.enablesCancelButton());
    m_cancelButton->setToolTip(hasEnded ? tr("Remove") : tr("Cancel"));
}

void QVLTransferTableCellView::refreshProgress()
{
    if (const auto progress = viewModel().progress()) {
        m_progressIndicator->updateWithValue(progress->verifyPercent, progress->copyPercent,
                                             progress->isInProgress);
    }
    const QString description = viewModel().progressDescription();
    m_progressTextField->setText(description);
    m_progressTextField->setHidden(description.isEmpty());
}

} // namespace orvane
