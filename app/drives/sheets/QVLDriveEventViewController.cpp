#include "app/drives/sheets/QVLDriveEventViewController.h"

#include "app/base/Labels.h"
#include "app/base/SheetLayout.h"
#include "app/drives/sheets/QVLDriveEventViewModel.h"

#include <QBoxLayout>
#include <QPushButton>

namespace orvane {

namespace {

constexpr int kGapAboveButtons = 12;

} // namespace

QVLDriveEventViewController::QVLDriveEventViewController(QVLDriveEventViewModel& viewModel)
    : m_viewModel(viewModel)
    , m_viewTitle(makeTitleLabel({}, "viewTitle"))
    , m_viewDescription(makeExplanationLabel({}, "viewDescription"))
    , m_firstButton(makeSheetButton({}, "firstButton"))
    , m_secondButton(makeSheetButton({}, "secondButton"))
    , m_body(new QVBoxLayout)
{
    m_body->addWidget(m_viewTitle);
    m_body->addWidget(m_viewDescription);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_secondButton);
    buttons->addWidget(m_firstButton);
    layOutBesideAppIcon(this, m_body, kGapAboveButtons, buttons);

    connect(m_firstButton, &QPushButton::clicked, this,
            &QVLDriveEventViewController::firstButtonAction);
    connect(m_secondButton, &QPushButton::clicked, this,
            &QVLDriveEventViewController::secondButtonAction);
    connect(&viewModel, &QVLDriveEventViewModel::textsChanged, this,
            &QVLDriveEventViewController::refreshTexts);
    refreshTexts();
}

QSize QVLDriveEventViewController::sizeHint() const
{
    return {kWidth, heightForWidth(kWidth)};
}

void QVLDriveEventViewController::cancel()
{
    m_secondButton->click();
}

void QVLDriveEventViewController::firstButtonAction()
{
    m_viewModel.firstButtonPressed();
}

void QVLDriveEventViewController::secondButtonAction()
{
    m_viewModel.secondButtonPressed();
}

void QVLDriveEventViewController::showEvent(QShowEvent*)
{
    // A window that swaps views has one default button for all of them.
    m_firstButton->setDefault(true);
}

void QVLDriveEventViewController::refreshTexts()
{
    m_viewTitle->setText(m_viewModel.viewTitle());
    m_viewDescription->setText(m_viewModel.viewDescription());
    setSheetButtonTitle(m_firstButton, m_viewModel.firstButtonTitle());
    setSheetButtonTitle(m_secondButton, m_viewModel.secondButtonTitle());
}

} // namespace orvane
