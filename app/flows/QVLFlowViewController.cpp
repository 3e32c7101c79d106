#include "app/flows/QVLFlowViewController.h"

#include "app/base/Labels.h"
#include "app/drawing/Image.h"
#include "app/drawing/Look.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/drives/QVLDrivesCollectionViewController.h"
#include "app/flows/browser/QVLBrowserWindowController.h"
#include "app/flows/folders/QVLFoldersCollectionViewController.h"
#include "app/flows/transfers/QVLTransfersViewController.h"
#include "app/widgets/ButtonCells.h"
#include "app/widgets/ImageButton.h"

#include <QApplication>
#include <QGridLayout>

namespace orvane {

namespace {

constexpr int kButtonBarHeight = 52;

ImageButton* makeImageButton(const QString& objectName, const QString& title)
{
    auto* button = new ImageButton;
    button->setObjectName(objectName);
    button->setText(title);
    return button;
}

} // namespace

QVLFlowViewController::QVLFlowViewController(QVLFlowViewModel& viewModel)
    : m_viewModel(viewModel)
    , m_flowView(new SlidingStack)
    , m_previousButton(makeImageButton("previousButton", tr("Back")))
    , m_nextButton(makeImageButton("nextButton", tr("Next")))
    , m_transfersButton(makeImageButton("transfersButton", {}))
    , m_actionButton(new QVIBigButtonCell)
    , m_tipTextField(makeLabel({}, "tipTextField"))
{
    m_flowView->addWidget(new QVLFoldersCollectionViewController(viewModel.foldersViewModel()));
    m_flowView->insertWidget(int(viewModel.drivesStep()),
                             new QVLDrivesCollectionViewController(viewModel.drivesViewModel()));
    m_flowView->addWidget(new QVLTransfersViewController(viewModel.transfersViewModel()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_flowView, 1);
    layout->addWidget(makeButtonBar());

    bindViewModel();
    transitionTo(viewModel.iterator(), Slide::none);
}

void QVLFlowViewController::resetViewContent()
{
    m_viewModel.resetViewContent();
    transitionTo(FlowStep::sources, Slide::none);
}

QWidget* QVLFlowViewController::makeButtonBar()
{
    m_actionButton->setObjectName("addTransfersButton");
    m_previousButton->setImage(QVUIStyleKit::imageOfIconLeftWithLabelWithSize(
        imageSize(m_viewModel.nextButtonImage()), QVUIStyleKit::stepButtonNormalColor()));
    setTextColor(m_tipTextField, QVUIStyleKit::helpTextColor());

    // All in one cell, so that the tip stays centred whichever buttons are shown.
    auto* bar = new QWidget;
    bar->setFixedHeight(kButtonBarHeight);
    auto* layout = new QGridLayout(bar);
    layout->setContentsMargins(15, 0, 15, 10);
    layout->addWidget(m_tipTextField, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_transfersButton, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_previousButton, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_nextButton, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_actionButton, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    return bar;
}

void QVLFlowViewController::bindViewModel()
{
    connect(&m_viewModel, &QVLFlowViewModel::controlsChanged, this,
            &QVLFlowViewController::refresh);
    connect(&m_viewModel, &QVLFlowViewModel::stepRequested, this,
            &QVLFlowViewController::gotoViewControllerAtIndex);
    connect(&m_viewModel.drivesViewModel(),
            &QVLDrivesCollectionViewModel::updatedContentRequestSelectionSignal, this,
            &QVLFlowViewController::openBrowser);
    // After the panel, which makes the tiles of new drives on the same signal.
    connect(&m_viewModel.drivesViewModel(), &QVLDrivesCollectionViewModel::updatedContentSignal,
            this, &QVLFlowViewController::keepButtonsLastInTabOrder);

    connect(m_previousButton, &ImageButton::clicked, this,
            [this] { transitionTo(m_viewModel.previousStep(), Slide::right); });
    connect(m_nextButton, &ImageButton::clicked, this,
            [this] { transitionTo(m_viewModel.nextStep(), Slide::left); });
    connect(m_transfersButton, &ImageButton::clicked, this,
            &QVLFlowViewController::switchToFromTransfersView);
    connect(m_actionButton, &QAbstractButton::clicked, this,
            &QVLFlowViewController::actionButtonPressed);
}

void QVLFlowViewController::refresh()
{
    m_tipTextField->setText(m_viewModel.tipStringValue());
    m_tipTextField->setHidden(m_viewModel.hideTip());
    m_previousButton->setHidden(m_viewModel.hidePreviousButton());
    m_nextButton->setImage(m_viewModel.nextButtonImage());
    m_nextButton->setEnabled(m_viewModel.enableNextButton());
    m_nextButton->setHidden(m_viewModel.hideNextButton());
    m_transfersButton->setImage(m_viewModel.transfersButtonImage());
    m_transfersButton->setToolTip(m_viewModel.transfersButtonToolTip());
    m_transfersButton->setHidden(m_viewModel.hideTransfersButton());
    m_actionButton->setText(m_viewModel.actionButtonTitle());
    m_actionButton->setHidden(m_viewModel.hideActionButton());
}

void QVLFlowViewController::keepButtonsLastInTabOrder()
{
    // What a step shows is made as drives, folders and transfers come, and Tab would otherwise
    // reach it only after the buttons below it.
    const QList<QWidget*> buttons = {m_transfersButton, m_previousButton, m_nextButton,
                                     m_actionButton};
    QWidget* last = window()->previousInFocusChain();
    while (last != window() && (buttons.contains(last) || last->focusPolicy() == Qt::NoFocus))
        last = last->previousInFocusChain();
    if (last == window())
        return;
    for (QWidget* button : buttons)
        setTabOrder(std::exchange(last, button), button);
}

void QVLFlowViewController::transitionTo(FlowStep step, Slide slide)
{
    keepButtonsLastInTabOrder();
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    QWidget* page = m_flowView->widget(int(step));
    m_flowView->slideTo(page, slide);
    m_viewModel.setIterator(step);
    // A button that the step hides hands the focus on to the next control, which can be the
    // cancel button of a transfer. The new step takes it instead, and a key does nothing there.
    if (hadFocus)
        page->setFocus(Qt::OtherFocusReason);
}

void QVLFlowViewController::gotoViewControllerAtIndex(FlowStep step)
{
    if (step != m_viewModel.iterator())
        transitionTo(step, step > m_viewModel.iterator() ? Slide::left : Slide::right);
}

void QVLFlowViewController::switchToFromTransfersView()
{
    if (m_viewModel.iterator() == FlowStep::transfers)
        transitionTo(FlowStep::sources, Slide::up);
    else
        transitionTo(FlowStep::transfers, Slide::down);
}

void QVLFlowViewController::actionButtonPressed()
{
    m_viewModel.actionButtonPressed();
    transitionTo(m_viewModel.nextStep(), Slide::left);
}

void QVLFlowViewController::openBrowser(const QVTLTODrivePtr& drive,
                                        const std::function<void(int)>& completion)
{
    const auto type = m_viewModel.drivesStep() == FlowStep::sources
                          ? QVLBrowserType::RetrieveSelection
                          : QVLBrowserType::DestinationFolder;
    (new QVLBrowserWindowController(type, drive, completion))->beginSheet(this);
}

} // namespace orvane
