#include "app/drives/sheets/QVLDriveFormatViewController.h"

#include "app/base/ElidedLabel.h"
#include "app/base/Labels.h"
#include "app/drives/sheets/QVLDriveFormatViewModel.h"
#include "app/widgets/BusySpinner.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace orvane {

namespace {
constexpr int kSerialFieldWidth = 100;
constexpr int kGapAboveContentWarning = 6;
} // namespace

QVLDriveFormatViewController::QVLDriveFormatViewController(QVLDriveFormatViewModel& viewModel)
    : QVLDriveEventViewController(viewModel)
    , m_viewModel(viewModel)
    , m_contentWarningTextField(makeLabel({}, "contentWarningTextField"))
    , m_tapeNameTextField(new QLineEdit)
    , m_tapeBarcodeTextField(new QLineEdit)
    , m_formatTypeCheckBox(new QCheckBox(tr("Index metadata.xml (Discovery Channel)")))
    , m_compressionCheckBox(new QCheckBox(tr("Use compression")))
    , m_progressIndicator(new BusySpinner)
    , m_progressTextField(new ElidedLabel(Qt::ElideRight))
{
    setObjectName("formatView");
    m_contentWarningTextField->setWordWrap(true);
    QFont font = m_contentWarningTextField->font();
    font.setBold(true);
    m_contentWarningTextField->setFont(font);
    // Apart from the description above it, which says the same of every tape.
    m_contentWarningTextField->setContentsMargins(0, kGapAboveContentWarning, 0, 0);
    body()->addWidget(m_contentWarningTextField);
    refreshContentWarning();
    makeForm();

    m_progressTextField->setObjectName("progressTextField");
    m_progressTextField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    styleAsExplanation(m_progressTextField);
    m_progressTextField->setWordWrap(false);
    auto* progress = new QHBoxLayout;
    progress->addWidget(m_progressIndicator);
    progress->addWidget(m_progressTextField, 1);
    body()->addLayout(progress);
    bindViewModel();
}

void QVLDriveFormatViewController::makeForm()
{
    m_tapeNameTextField->setObjectName("tapeNameTextField");
    m_tapeBarcodeTextField->setObjectName("tapeBarcodeTextField");
    m_tapeBarcodeTextField->setFixedWidth(kSerialFieldWidth);
    m_formatTypeCheckBox->setObjectName("formatTypeCheckBox");
    m_formatTypeCheckBox->setToolTip(
        tr("Any metadata.xml will be written to the index partition."));
    m_compressionCheckBox->setObjectName("compressionCheckBox");

    auto* form = new QFormLayout;
    form->setSpacing(8);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(tr("Name:"), m_tapeNameTextField);
    form->addRow(tr("Serial:"), m_tapeBarcodeTextField);
    form->addRow(QString(), m_formatTypeCheckBox);
    form->addRow(QString(), m_compressionCheckBox);
    body()->addSpacing(8);
    body()->addLayout(form);
}

void QVLDriveFormatViewController::bindViewModel()
{
    connect(m_tapeNameTextField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_viewModel.setTapeName(text);
        refreshControls();
    });
    connect(m_tapeBarcodeTextField, &QLineEdit::textEdited, this,
            &QVLDriveFormatViewController::tapeBarcodeEdited);
    connect(m_formatTypeCheckBox, &QCheckBox::clicked, &m_viewModel,
            &QVLDriveFormatViewModel::formatTypePressed);
    connect(m_compressionCheckBox, &QCheckBox::clicked, &m_viewModel,
            &QVLDriveFormatViewModel::compressionTypePressed);
    connect(&m_viewModel, &QVLDriveFormatViewModel::eventUpdateSignal, this,
            [this](const QString& line) {
                if (m_isActive)
                    m_progressTextField->setText(line);
            });
    connect(&m_viewModel, &QVLDriveFormatViewModel::eventActiveSignal, this,
            &QVLDriveFormatViewController::toggleEvent);
    connect(&m_viewModel, &QVLDriveFormatViewModel::textsChanged, this,
            &QVLDriveFormatViewController::refreshContentWarning);
}

void QVLDriveFormatViewController::refreshContentWarning()
{
    m_contentWarningTextField->setText(m_viewModel.contentWarning());
    m_contentWarningTextField->setHidden(m_viewModel.contentWarning().isEmpty());
    refreshDefaultButton();
}

/// A name and Return must not be all that it takes to lose what the tape holds.
void QVLDriveFormatViewController::refreshDefaultButton()
{
    if (!isVisible())
        return;
    firstButton()->setDefault(!m_viewModel.mayHoldData());
    secondButton()->setDefault(m_viewModel.mayHoldData());
}

void QVLDriveFormatViewController::showEvent(QShowEvent* event)
{
    if (event->spontaneous())
        return;
    QVLDriveEventViewController::showEvent(event);
    m_tapeNameTextField->setText(m_viewModel.tapeName());
    m_tapeBarcodeTextField->setText(m_viewModel.tapeBarcode());
    m_formatTypeCheckBox->setChecked(m_viewModel.formatForDiscoveryChannel());
    m_compressionCheckBox->setChecked(m_viewModel.useCompression());
    refreshControls();
    m_tapeNameTextField->setFocus();
    refreshDefaultButton();
}

/// A Return that opened this view, and is still held, must not go on to press Erase.
void QVLDriveFormatViewController::keyPressEvent(QKeyEvent* event)
{
    event->setAccepted(event->isAutoRepeat());
}

void QVLDriveFormatViewController::tapeBarcodeEdited(const QString& text)
{
    const int cursor = m_tapeBarcodeTextField->cursorPosition();
    m_tapeBarcodeTextField->setText(QVLDriveFormatViewModel::validTapeBarcode(text));
    m_tapeBarcodeTextField->setCursorPosition(cursor);
    m_viewModel.setTapeBarcode(m_tapeBarcodeTextField->text());
    refreshControls();
}

void QVLDriveFormatViewController::toggleEvent(bool isActive)
{
    m_isActive = isActive;
    m_progressTextField->clear();
    refreshControls();
}

void QVLDriveFormatViewController::refreshControls()
{
    const bool isValid =
        QVLDriveFormatViewModel::isValidTapeName(m_tapeNameTextField->text())
        && QVLDriveFormatViewModel::isValidTapeBarcode(m_tapeBarcodeTextField->text());
    firstButton()->setEnabled(!m_isActive && isValid);
    secondButton()->setEnabled(!m_isActive);
    m_tapeNameTextField->setEnabled(!m_isActive);
    m_tapeBarcodeTextField->setEnabled(!m_isActive && m_viewModel.canEnableTapeBarcodeTextField());
    m_formatTypeCheckBox->setEnabled(!m_isActive);
    m_compressionCheckBox->setEnabled(!m_isActive);
    m_progressIndicator->setAnimating(m_isActive);
}

} // namespace orvane
