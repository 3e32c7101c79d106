#include "Connect/Preferences/ConnectPreferencesView.h"

#include "Connect/Preferences/ConnectImages.h"
#include "Connect/Preferences/ConnectPreferencesModel.h"
#include "Connect/Preferences/ConnectToggleStyle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace orvane {
namespace {

constexpr QSize kPaneSize(575, 380);
constexpr QSize kCodeBoxSize(156, 38);
constexpr QSize kIconSize(16, 16);
constexpr int kInset = 20;
constexpr int kSpacing = 8;
constexpr int kButtonHeight = 24;
constexpr int kNameFieldWidth = 208;
constexpr int kBodyTextSize = 13;

/// The code is white, so the pane is dark whatever the desktop is.
QPalette darkPalette(const QColor& accent)
{
    QPalette palette(QColor(0x46, 0x46, 0x49), QColor(0x2b, 0x2b, 0x2d));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa5));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0x30, 0x30, 0x32));
    for (const auto role : {QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x8a, 0x8a, 0x8e));
    return palette;
}

void setTextSize(QWidget* widget, int pixels, qreal kerning = 0)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    if (kerning != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, kerning);
    widget->setFont(font);
}

QLabel* textLabel(const QString& text, int size, QPalette::ColorRole role = QPalette::WindowText)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(role);
    setTextSize(label, size);
    return label;
}

QLabel* secondaryLabel(const QString& text, int size)
{
    return textLabel(text, size, QPalette::PlaceholderText);
}

QLayout* dividerView()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setBackgroundRole(QPalette::Button);
    line->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(kInset, 0, kInset, 0);
    layout->addWidget(line);
    return layout;
}

QPushButton* actionButton(const QString& title, const char* name, ConnectPreferencesModel& model,
                          void (ConnectPreferencesModel::*action)())
{
    auto* button = new QPushButton(title);
    button->setObjectName(name);
    button->setFixedHeight(kButtonHeight);
    button->setMinimumWidth(button->sizeHint().width() + kInset);
    button->setAutoDefault(false); // Return belongs to the name field.
    QObject::connect(button, &QPushButton::clicked, &model, action);
    return button;
}

} // namespace

ConnectPreferencesView::ConnectPreferencesView(ConnectPreferencesModel& model,
                                               const Measures& measures)
    : m_model(model)
    , m_measures(measures)
{
    setFixedSize(kPaneSize);
    setPalette(darkPalette(palette().color(QPalette::Active, QPalette::Highlight)));
    setAutoFillBackground(true);
    setTextSize(this, kBodyTextSize);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kInset, 0, 0);
    column->setSpacing(measures.spacingBetweenRows);
    for (QLayout* section : {headerView(), dividerView(), connectToggleView(), connectCodeView(),
                             computerNameView(), dividerView(), revokeAccessView(), buttonsView()})
        column->addLayout(section);
    column->addStretch();

    for (const auto changed :
         {&ConnectPreferencesModel::isConnectEnabledChanged,
          &ConnectPreferencesModel::connectCodeChanged, &ConnectPreferencesModel::isCopiedChanged})
        connect(&model, changed, this, &ConnectPreferencesView::refresh);
    connect(&model, &ConnectPreferencesModel::computerNameChanged, this,
            &ConnectPreferencesView::refreshName);
    connect(&model, &ConnectPreferencesModel::showErrorAlertChanged, this,
            &ConnectPreferencesView::presentAlert);
    refresh();
    refreshName();
}

void ConnectPreferencesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    presentAlert();
}

QLayout* ConnectPreferencesView::headerView()
{
    auto* header = new QVBoxLayout;
    header->setContentsMargins(kInset, 0, kInset, 0);
    header->setSpacing(5);
    header->addWidget(textLabel(tr("Connect"), 28));
    header->addWidget(secondaryLabel(
        tr("Track progress and receive push notifications wherever you are."), kBodyTextSize));
    return header;
}

QLayout* ConnectPreferencesView::connectToggleView()
{
    m_toggle = new ConnectToggleStyle;
    m_toggle->setObjectName("connectToggle");
    m_toggle->setAccessibleName(tr("Enable Connect:"));
    connect(m_toggle, &ConnectToggleStyle::changeRequested, &m_model,
            &ConnectPreferencesModel::toggleConnectEnabled);
    m_noServiceNote = secondaryLabel(tr("No connect service is configured."), 11);
    m_noServiceNote->setObjectName("noServiceNote");

    auto* layout = row(tr("Enable Connect:"));
    layout->setContentsMargins(0, m_measures.additionalPaddingBetweenDividerAndControl, 0, 0);
    layout->addWidget(m_toggle);
    layout->addWidget(m_noServiceNote);
    layout->addStretch();
    return layout;
}

QLayout* ConnectPreferencesView::connectCodeView()
{
    m_copiedText = textLabel(tr("Copied"), 14);
    m_copiedText->setObjectName("copiedText");
    m_copiedText->setContentsMargins(kSpacing, 0, 0, 0);
    m_copiedMark = new QLabel;
    m_copiedMark->setPixmap(loadImageFromBundle("checkmark").pixmap(kIconSize));

    auto* layout = row(tr("Connect Code:"));
    layout->addWidget(codeBox());
    layout->addWidget(m_copiedText);
    layout->addWidget(m_copiedMark);
    layout->addStretch();
    return layout;
}

QWidget* ConnectPreferencesView::codeBox()
{
    m_code = new QLabel;
    m_code->setObjectName("connectCode");
    m_code->setTextFormat(Qt::PlainText);
    setTextSize(m_code, 22, 2);
    m_copyButton = new QToolButton;
    m_copyButton->setObjectName("copyButton");
    m_copyButton->setAccessibleName(tr("Copy"));
    m_copyButton->setIcon(loadImageFromBundle("doc.on.doc"));
    m_copyButton->setIconSize(kIconSize);
    m_copyButton->setFixedSize(kIconSize);
    connect(m_copyButton, &QToolButton::clicked, &m_model,
            &ConnectPreferencesModel::copyConnectCodeToPasteboard);

    auto* box = new QFrame;
    box->setFixedSize(kCodeBoxSize);
    box->setStyleSheet(".QFrame { background: rgba(128, 128, 128, 20%); border-radius: 5px; }"
                       "QLabel { color: white; } QToolButton { border: none; }");
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(kInset, 0, 12, 0);
    layout->setSpacing(0);
    layout->addWidget(m_code, 1);
    layout->addWidget(m_copyButton);
    return box;
}

QLayout* ConnectPreferencesView::computerNameView()
{
    m_nameField = new QLineEdit;
    m_nameField->setObjectName("computerName");
    m_nameField->setAccessibleName(tr("Computer Name:"));
    m_nameField->setFixedWidth(kNameFieldWidth);
    connect(m_nameField, &QLineEdit::textEdited, &m_model,
            &ConnectPreferencesModel::setComputerName);
    connect(m_nameField, &QLineEdit::returnPressed, &m_model,
            &ConnectPreferencesModel::updateComputerName);

    auto* layout = row(tr("Computer Name:"));
    layout->setContentsMargins(0, 0, 0, m_measures.additionalPaddingBetweenDividerAndControl);
    layout->addWidget(m_nameField);
    layout->addStretch();
    return layout;
}

QLayout* ConnectPreferencesView::revokeAccessView()
{
    m_revokeButton = actionButton(tr("Revoke Access"), "revokeButton", m_model,
                                  &ConnectPreferencesModel::revokeAccess);
    auto* stack = new QVBoxLayout;
    stack->setSpacing(4);
    stack->addWidget(m_revokeButton, 0, Qt::AlignLeft);
    stack->addWidget(
        secondaryLabel(tr("Cancels all connections and creates a new Connect Code."), 10));

    const int padding = m_measures.additionalPaddingBetweenDividerAndControl;
    auto* layout = row(tr("Security:"), Qt::AlignTop);
    layout->setContentsMargins(0, padding, 0, padding);
    layout->addLayout(stack);
    layout->addStretch();
    return layout;
}

QLayout* ConnectPreferencesView::buttonsView()
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, kInset, 0);
    layout->setSpacing(kSpacing);
    layout->addStretch();
    layout->addWidget(actionButton(tr("Learn More"), "learnMoreButton", m_model,
                                   &ConnectPreferencesModel::openSupportURL));
    layout->addWidget(actionButton(tr("Go to Connect ✨"), "webPageButton", m_model,
                                   &ConnectPreferencesModel::openVarneConnectURL));
    return layout;
}

QBoxLayout* ConnectPreferencesView::row(const QString& title, Qt::Alignment alignment)
{
    auto* label = new QLabel(title);
    label->setFixedSize(m_measures.labelWidth, kButtonHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout;
    layout->setSpacing(kSpacing);
    layout->addWidget(label, 0, alignment);
    layout->addSpacing(m_measures.distanceBetweenLabelAndControl + kSpacing);
    return layout;
}

void ConnectPreferencesView::refresh()
{
    const bool hasCode = m_model.isConnectEnabled() && !m_model.connectCode().isEmpty();
    m_toggle->setChecked(m_model.isConnectEnabled());
    m_noServiceNote->setVisible(!ConnectPreferencesModel::isServiceConfigured());
    m_code->setText(m_model.connectCode());
    m_copyButton->setVisible(hasCode);
    m_copiedText->setVisible(m_model.isCopied());
    m_copiedMark->setVisible(m_model.isCopied());
    m_nameField->setEnabled(m_model.isConnectEnabled());
    m_revokeButton->setEnabled(hasCode);
}

void ConnectPreferencesView::refreshName()
{
    // Setting the text that was just typed would move the cursor.
    if (m_nameField->text() != m_model.computerName())
        m_nameField->setText(m_model.computerName());
}

void ConnectPreferencesView::presentAlert()
{
    if (!m_model.showErrorAlert() || !isVisible() || m_alert)
        return;
    auto* alert = new QMessageBox(QMessageBox::Warning, tr("Error"), m_model.errorMessage(),
                                  QMessageBox::NoButton, this);
    alert->setTextFormat(Qt::PlainText);
    alert->setDefaultButton(alert->addButton(tr("OK"), QMessageBox::AcceptRole));
    connect(&m_model, &ConnectPreferencesModel::errorMessageChanged, alert,
            [this, alert] { alert->setText(m_model.errorMessage()); });
    connect(alert, &QDialog::finished, this, [this, alert] {
        m_alert = nullptr;
        alert->deleteLater();
        m_model.setShowErrorAlert(false);
    });
    m_alert = alert;
    alert->open();
}

} // namespace orvane
