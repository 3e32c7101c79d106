#include "app/drives/sheets/QVLDriveMountViewController.h"

#include "app/base/AlertSheet.h"
#include "app/base/DocumentationTopic.h"
#include "app/drives/sheets/QVLDriveMountViewModel.h"
#include "platform/Queues.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace orvane {

namespace {
constexpr int kLowestHeight = 150;
} // namespace

QVLDriveMountViewController::QVLDriveMountViewController(QVLDriveMountViewModel& viewModel)
    : QVLDriveEventViewController(viewModel)
    , m_viewModel(viewModel)
    , m_progressBar(new QProgressBar)
{
    setObjectName("mountView");
    m_progressBar->setObjectName("progressBar");
    m_progressBar->setTextVisible(false);
    body()->addSpacing(6);
    body()->addWidget(m_progressBar);

    connect(&viewModel, &QVLDriveMountViewModel::progressChanged, this,
            &QVLDriveMountViewController::refreshProgress);
    refreshProgress();
}

QSize QVLDriveMountViewController::sizeHint() const
{
    return QVLDriveEventViewController::sizeHint().expandedTo({kWidth, kLowestHeight});
}

void QVLDriveMountViewController::cancel()
{
    const auto showHelp = [] { openOrvaneURLForTopic(DocumentationTopic::archiving); };
    showAlert(this, spanningAreYouSureAlert(showHelp), bindToMain(this, [this](int response) {
                  if (response == kFirstButton)
                      m_viewModel.cancel();
              }));
}

void QVLDriveMountViewController::secondButtonAction()
{
    if (m_viewModel.showAreYouSureSheet())
        cancel();
    else
        m_viewModel.secondButtonPressed();
}

void QVLDriveMountViewController::refreshProgress()
{
    const QVLDriveMountViewModel::ProgressBarState bar = m_viewModel.progressBarState();
    m_progressBar->setRange(0, bar == QVLDriveMountViewModel::ProgressBarState::indeterminate
                                   ? 0
                                   : QVLDriveMountViewModel::kEventProgressStepMaxValue);
    m_progressBar->setValue(m_viewModel.eventProgressStep());
    m_progressBar->setHidden(bar == QVLDriveMountViewModel::ProgressBarState::hidden);
    viewDescription()->setVisible(bar == QVLDriveMountViewModel::ProgressBarState::hidden);
    firstButton()->setEnabled(!m_viewModel.isInProgress());
    secondButton()->setEnabled(m_viewModel.secondButtonEnabled());
}

} // namespace orvane
