#pragma once

#include "app/base/QVLActivityTracker.h"
#include "app/drives/QVLDrivesCollectionViewModel.h"
#include "app/flows/folders/QVLFoldersCollectionViewModel.h"
#include "app/flows/transfers/QVLTransfersViewModel.h"

#include <QIcon>

namespace orvane {

enum class FlowStep { sources, destination, transfers };

/// The three steps of an archive or a retrieve, which of them is shown, and what the controls under
/// them offer. One of the first two steps lists folders and the other drives. The main view model
/// owns it, on the main thread.
class QVLFlowViewModel : public QObject {
    Q_OBJECT

public:
    QVLFoldersCollectionViewModel& foldersViewModel() { return m_foldersViewModel; }
    QVLDrivesCollectionViewModel& drivesViewModel() { return m_drivesViewModel; }
    const QVLDrivesCollectionViewModel& drivesViewModel() const { return m_drivesViewModel; }
    QVLTransfersViewModel& transfersViewModel() { return m_transfersViewModel; }

    FlowStep drivesStep() const;

    /// The step that is shown.
    FlowStep iterator() const { return m_iterator; }
    void setIterator(FlowStep step);

    /// After the last step comes the first.
    FlowStep nextStep() const;

    /// Before the first step there is only the first.
    FlowStep previousStep() const;

    /// The first two steps forget their picks; the transfers stay.
    void resetViewContent();

    /// Queues the transfers that the picks call for, and forgets the picks.
    virtual void actionButtonPressed() = 0;

    // The controls. controlsChanged() follows every change.
    virtual QString actionButtonTitle() const = 0;
    bool hideActionButton() const;
    QString tipStringValue() const;
    bool hideTip() const;
    bool hidePreviousButton() const { return m_iterator != FlowStep::destination; }
    bool hideNextButton() const { return m_iterator != FlowStep::sources; }
    bool enableNextButton() const { return stepModel(FlowStep::sources).isSelected(); }
    QIcon nextButtonImage() const;
    bool hideTransfersButton() const;
    QIcon transfersButtonImage() const;
    QString transfersButtonToolTip() const;

signals:
    void controlsChanged();

    /// A request from outside the window wants that step shown.
    void stepRequested(orvane::FlowStep step);

protected:
    /// `type` is Archive or Retrieve. The drive manager must outlive the flow.
    QVLFlowViewModel(QVLType type, QVTLTODriveManager& driveManager);

    virtual QString sourcesTip() const = 0;

private:
    const QVLFlowItemViewModel& stepModel(FlowStep step) const;

    QVLActivityTracker m_activityTracker;
    QVLFoldersCollectionViewModel m_foldersViewModel;
    QVLDrivesCollectionViewModel m_drivesViewModel;
    QVLTransfersViewModel m_transfersViewModel;
    FlowStep m_iterator = FlowStep::sources;
};

} // namespace orvane
