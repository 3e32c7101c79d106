#include "app/flows/QVLFlowViewModel.h"

#include "app/drawing/QVUIStyleKit.h"

namespace orvane {

namespace {
constexpr QSize kStepButtonSize(55, 26);
constexpr QSize kTransfersButtonSize(32, 32);
} // namespace

QVLFlowViewModel::QVLFlowViewModel(QVLType type, QVTLTODriveManager& driveManager)
    : m_foldersViewModel(type == QVLType::Archive ? QVLType::Source : QVLType::Destination)
    , m_drivesViewModel(type == QVLType::Archive ? QVLType::Destination : QVLType::Source,
                        driveManager)
    , m_transfersViewModel(type, driveManager)
{
    for (const FlowStep step : {FlowStep::sources, FlowStep::destination}) {
        connect(&stepModel(step), &QVLFlowItemViewModel::isSelectedChanged, this,
                &QVLFlowViewModel::controlsChanged);
        connect(&stepModel(step), &QVLFlowItemViewModel::isPopulatedChanged, this,
                &QVLFlowViewModel::controlsChanged);
    }
    connect(&m_activityTracker, &QVLActivityTracker::activityLockChanged, this,
            &QVLFlowViewModel::controlsChanged);
}

FlowStep QVLFlowViewModel::drivesStep() const
{
    return m_drivesViewModel.type() == QVLType::Source ? FlowStep::sources : FlowStep::destination;
}

void QVLFlowViewModel::setIterator(FlowStep step)
{
    m_iterator = step;
    emit controlsChanged();
}

FlowStep QVLFlowViewModel::nextStep() const
{
    if (m_iterator == FlowStep::sources)
        return FlowStep::destination;
    return m_iterator == FlowStep::destination ? FlowStep::transfers : FlowStep::sources;
}

FlowStep QVLFlowViewModel::previousStep() const
{
    return m_iterator == FlowStep::transfers ? FlowStep::destination : FlowStep::sources;
}

void QVLFlowViewModel::resetViewContent()
{
    m_foldersViewModel.resetViewContent();
    m_drivesViewModel.resetViewContent();
}

bool QVLFlowViewModel::hideActionButton() const
{
    return m_iterator != FlowStep::destination || !stepModel(m_iterator).isSelected();
}

QString QVLFlowViewModel::tipStringValue() const
{
    return m_iterator == FlowStep::sources ? sourcesTip() : tr("Select a destination.");
}

bool QVLFlowViewModel::hideTip() const
{
    const bool hasNothingToPick = m_iterator == drivesStep() && !m_drivesViewModel.isPopulated();
    return m_iterator == FlowStep::transfers || hasNothingToPick
           || stepModel(m_iterator).isSelected();
}

QIcon QVLFlowViewModel::nextButtonImage() const
{
    const QColor color = QVUIStyleKit::stepButtonNormalColor();
    if (m_iterator == FlowStep::transfers)
        return QVUIStyleKit::imageOfIconRestartWithEmptyLabelWithSize(kStepButtonSize, color);
    return QVUIStyleKit::imageOfIconRightWithLabelWithSize(kStepButtonSize, color);
}

bool QVLFlowViewModel::hideTransfersButton() const
{
    return m_iterator == FlowStep::destination || m_activityTracker.isActivityLocked();
}

QIcon QVLFlowViewModel::transfersButtonImage() const
{
    const QColor color = QColor::fromRgbF(0.26F, 0.28F, 0.31F);
    if (m_iterator == FlowStep::sources)
        return QVUIStyleKit::imageOfIconTransferlistWithSize(kTransfersButtonSize, color);
    return QVUIStyleKit::imageOfIconTransferlistPlusWithSize(kTransfersButtonSize, color);
}

QString QVLFlowViewModel::transfersButtonToolTip() const
{
    return m_iterator == FlowStep::sources ? tr("Show Transfers") : tr("Add Transfer");
}

const QVLFlowItemViewModel& QVLFlowViewModel::stepModel(FlowStep step) const
{
    if (step == FlowStep::transfers)
        return m_transfersViewModel;
    if (step == drivesStep())
        return m_drivesViewModel;
    return m_foldersViewModel;
}

} // namespace orvane
