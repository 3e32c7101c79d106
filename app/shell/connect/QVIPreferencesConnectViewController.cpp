#include "app/shell/connect/QVIPreferencesConnectViewController.h"

#include "app/base/AlertSheet.h"
#include "app/base/DocumentationTopic.h"
#include "app/base/Labels.h"
#include "app/drawing/Artwork.h"
#include "app/drawing/QVIStyleKit.h"
#include "app/shell/connect/ConnectCommunications.h"
#include "app/widgets/BackgroundViews.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/QVIToggleButton.h"
#include "platform/Desktop.h"
#include "platform/Services.h"
#include "platform/ValueTransformers.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvane {

namespace {

constexpr int kCodePanelHeight = 72;
constexpr QSize kCopyButtonSize(48, 48);
constexpr QSizeF kCopyIconSize(0.3 * kCopyButtonSize.width(), 0.4 * kCopyButtonSize.height());

} // namespace

QVIPreferencesConnectViewController::QVIPreferencesConnectViewController(
    ConnectCommunications& communications)
    : m_viewModel(communications)
    , m_varneConnectToggleButton(new QVIToggleButton)
    , m_connectionNameTextField(new QLineEdit)
    , m_connectCodeTextField(makeLabel({}, "connectCode"))
    , m_pincodeCopyToClipboardButton(new ImageButton)
    , m_statusLabel(makeExplanationLabel({}, "connectStatus"))
    , m_revokeButton(new QPushButton(tr("Revoke Access")))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(22);
    layout->addLayout(makeHeader());
    layout->addLayout(makeForm());
    layout->addLayout(makeButtonRow());
    bindViewModel();
}

QVIPreferencesConnectViewController::~QVIPreferencesConnectViewController()
{
    // The field reports its loss of the focus when the model is already gone.
    m_connectionNameTextField->disconnect(this);
}

QIcon QVIPreferencesConnectViewController::toolbarItemImage() const
{
    return artwork(Artwork::Connect);
}

QLayout* QVIPreferencesConnectViewController::makeHeader()
{
    m_varneConnectToggleButton->setObjectName("connectSwitch");
    m_varneConnectToggleButton->setAccessibleName(tr("Connect"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(makeTitleLabel(tr("Connect")));
    texts->addWidget(
        makeExplanationLabel(tr("Follow this computer's transfers from another device.")));

    auto* header = new QHBoxLayout;
    header->addLayout(texts, 1);
    header->addWidget(m_varneConnectToggleButton);
    return header;
}

QLayout* QVIPreferencesConnectViewController::makeForm()
{
    m_connectionNameTextField->setObjectName("connectionName");
    m_statusLabel->setWordWrap(false);
    QLabel* codeLabel = makeLabel(tr("Connect code:"));
    codeLabel->setFixedHeight(kCodePanelHeight);

    auto* code = new QVBoxLayout;
    code->setSpacing(6);
    code->addWidget(makeCodePanel());
    code->addWidget(m_statusLabel);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(12);
    form->addRow(tr("Computer name:"), m_connectionNameTextField);
    form->addRow(codeLabel, code);
    return form;
}

QWidget* QVIPreferencesConnectViewController::makeCodePanel()
{
    m_connectCodeTextField->setTextFormat(Qt::RichText);
    m_connectCodeTextField->setAlignment(Qt::AlignCenter);
    m_pincodeCopyToClipboardButton->setObjectName("copyPincode");
    m_pincodeCopyToClipboardButton->setToolTip(tr("Copy the code"));
    m_pincodeCopyToClipboardButton->setFixedSize(kCopyButtonSize);

    auto* panel = new QVIAccessCodeBackgroundView;
    panel->setFixedHeight(kCodePanelHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(kCopyButtonSize.width(), 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_connectCodeTextField, 1);
    row->addWidget(m_pincodeCopyToClipboardButton);
    return panel;
}

QLayout* QVIPreferencesConnectViewController::makeButtonRow()
{
    auto* moreInfo = new QPushButton(tr("Learn More"));
    connect(moreInfo, &QPushButton::clicked, this,
            [] { openOrvaneURLForTopic(DocumentationTopic::connect); });
    auto* webPage = new QPushButton(tr("Go to Connect"));
    connect(webPage, &QPushButton::clicked, this,
            &QVIPreferencesConnectViewController::getVarneConnectPressed);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(moreInfo);
    row->addStretch();
    row->addWidget(m_revokeButton);
    row->addWidget(webPage);
    return row;
}

void QVIPreferencesConnectViewController::bindViewModel()
{
    using Pane = QVIPreferencesConnectViewController;
    connect(m_varneConnectToggleButton, &QAbstractButton::clicked, &m_viewModel,
            &ConnectPaneModel::toggleConnect);
    connect(m_pincodeCopyToClipboardButton, &QAbstractButton::clicked, &m_viewModel,
            &ConnectPaneModel::copyPincodeToClipboard);
    connect(m_revokeButton, &QAbstractButton::clicked, &m_viewModel,
            &ConnectPaneModel::revokePincode);
    connect(m_connectionNameTextField, &QLineEdit::editingFinished, this,
            &Pane::commitConnectionName);

    connect(this, &Pane::darkModeChanged, this, &Pane::refresh);
    connect(&m_viewModel, &ConnectPaneModel::stateChanged, this, &Pane::refresh);
    connect(&m_viewModel, &ConnectPaneModel::connectionNameChanged, this,
            &Pane::refreshConnectionName);
    refresh();
    refreshConnectionName();
}

void QVIPreferencesConnectViewController::refresh()
{
    const QColor color = isInDarkMode() ? Qt::white : Qt::black;
    const auto code = m_viewModel.pincode();
    m_connectCodeTextField->setText(
        code ? QVIPushConnectCodeToStringValueTransformer::transformedValue(*code, color.name())
             : QString());

    const QIcon clipboard = QVIStyleKit::imageOfIconClipboardWithSize(kCopyIconSize, color);
    m_pincodeCopyToClipboardButton->setImage(clipboard);
    m_pincodeCopyToClipboardButton->setAlternateImage(clipboard);
    m_pincodeCopyToClipboardButton->setEnabled(!m_connectCodeTextField->text().isEmpty());

    m_varneConnectToggleButton->setChecked(m_viewModel.isOn());
    m_revokeButton->setEnabled(m_viewModel.isOn() && ConnectCommunications::isServiceConfigured());
    m_statusLabel->setText(statusText());
}

void QVIPreferencesConnectViewController::refreshConnectionName()
{
    m_connectionNameTextField->setText(m_viewModel.connectionName());
}

QString QVIPreferencesConnectViewController::statusText() const
{
    if (!ConnectCommunications::isServiceConfigured())
        return tr("No connect service is configured.");
    if (!m_viewModel.isOn())
        return tr("Switch Connect on to get a code.");
    if (m_viewModel.isRevokingPincode())
        return tr("Revoking access...");
    if (m_viewModel.isCopyingToClipboard())
        return tr("Copied to the clipboard.");
    if (m_viewModel.hasRevokingFailed())
        return tr("Revoking failed. Paired devices may still have access.");
    return m_viewModel.pincode() ? tr("Enter this code on the other device.")
                                 : tr("Waiting for a code...");
}

void QVIPreferencesConnectViewController::commitConnectionName()
{
    // Return ends the edit, and the loss of the focus that follows would end it a second time.
    if (m_connectionNameTextField->isModified())
        m_viewModel.setConnectionName(m_connectionNameTextField->text());
    // After Return. An edit that Tab or a click ended has moved the focus already.
    if (m_connectionNameTextField->hasFocus())
        endEditing();
}

void QVIPreferencesConnectViewController::getVarneConnectPressed()
{
    const QString address = QVIConnectWebAddress();
    if (address.isEmpty())
        showAlert(this, {.messageText = tr("No connect web page is configured.")});
    else
        desktop::openUrl(QUrl(address));
}

} // namespace orvane
