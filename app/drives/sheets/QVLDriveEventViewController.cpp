#include "app/drives/sheets/QVLDriveEventViewController.h"

#include "app/base/Labels.h"
#include "app/drawing/Artwork.h"
#include "app/drives/sheets/QVLDriveEventViewModel.h"
#include "app/widgets/ImageView.h"

#include <QBoxLayout>
#include <QPushButton>

namespace orvane {

namespace {

constexpr QSize kIconSize(64, 64);
constexpr int kNarrowestButton = 84;

QPushButton* makeButton(const char* name)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void setTitle(QPushButton* button, const QString& title)
{
    button->setText(title);
    button->setMinimumWidth(std::max(kNarrowestButton, button->sizeHint().width()));
}

} // namespace

QVLDriveEventViewController::QVLDriveEventViewController(QVLDriveEventViewModel& viewModel)
    : m_viewModel(viewModel)
    , m_viewTitle(makeTitleLabel({}, "viewTitle"))
    , m_viewDescription(makeExplanationLabel({}, "viewDescription"))
    , m_firstButton(makeButton("firstButton"))
    , m_secondButton(makeButton("secondButton"))
    , m_body(new QVBoxLayout)
{
    m_body->setSpacing(8);
    m_body->addWidget(m_viewTitle);
    m_body->addWidget(m_viewDescription);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(m_secondButton);
    buttons->addWidget(m_firstButton);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addLayout(m_body);
    column->addSpacing(12);
    column->addStretch(1);
    column->addLayout(buttons);

    auto* icon = new ImageView(artwork(Artwork::AppIcon, kIconSize));
    icon->setFixedSize(kIconSize);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(column, 1);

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
    setTitle(m_firstButton, m_viewModel.firstButtonTitle());
    setTitle(m_secondButton, m_viewModel.secondButtonTitle());
}

} // namespace orvane
