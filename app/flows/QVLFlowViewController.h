#pragma once

#include "app/base/SlidingStack.h"
#include "app/flows/QVLFlowViewModel.h"

class QAbstractButton;
class QLabel;

namespace orvane {

class ImageButton;

/// One tab of the main window: the flow's current step, above its buttons and its tip. It serves
/// the archive and the retrieve alike. The model must outlive it.
class QVLFlowViewController : public QWidget {
    Q_OBJECT

public:
    explicit QVLFlowViewController(QVLFlowViewModel& viewModel);

    /// Forgets the picks and goes back to the first step.
    void resetViewContent();

private:
    QWidget* makeButtonBar();
    void bindViewModel();
    void refresh();

    void keepButtonsLastInTabOrder();
    void transitionTo(FlowStep step, Slide slide);
    void gotoViewControllerAtIndex(FlowStep step);
    void switchToFromTransfersView();
    void actionButtonPressed();
    void openBrowser(const QVTLTODrivePtr& drive, const std::function<void(int)>& completion);

    QVLFlowViewModel& m_viewModel;
    SlidingStack* m_flowView; ///< Holds the steps in their order.
    ImageButton* m_previousButton;
    ImageButton* m_nextButton;
    ImageButton* m_transfersButton;
    QAbstractButton* m_actionButton;
    QLabel* m_tipTextField;
};

} // namespace orvane
