#include "app/drives/sheets/QVLDriveFormatWindowController.h"

#include "app/drives/sheets/QVLDriveFormatViewController.h"

#include <QBoxLayout>

namespace orvane {

QVLDriveFormatWindowController::QVLDriveFormatWindowController(
    QVLDriveEventViewModel::CommandBlock formatBlock)
    : m_viewModel(std::move(formatBlock), [this](int code) { endSheet(code); })
    , m_view(new QVLDriveFormatViewController(m_viewModel))
{
    setObjectName("formatSheet");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_view);
    fitToContent();
    // The warning about the tape's content comes with the drive, and takes room.
    connect(&m_viewModel, &QVLDriveEventViewModel::textsChanged, this, [this] { fitToContent(); });
}

void QVLDriveFormatWindowController::showEvent(QShowEvent* event)
{
    fitToContent(); // Only now do its texts have the fonts and the width that they are shown in.
    Sheet::showEvent(event);
}

void QVLDriveFormatWindowController::fitToContent()
{
    // The sheet's own hint, which counts its frame and a wrapped warning at the width it gets:
    // held to the view's alone, the sheet squeezed the fields below the warning.
    layout()->invalidate();
    const QSize hint = sizeHint();
    const int height = hasHeightForWidth() ? heightForWidth(hint.width()) : -1;
    setFixedSize(hint.width(), std::max(hint.height(), height));
}

void QVLDriveFormatWindowController::receivedEventFromDrive(const QVTLTODrivePtr& drive,
                                                            QVTLTODriveCommand command,
                                                            const QString& value)
{
    if (!value.isEmpty())
        m_viewModel.handleEvent({.drive = drive, .command = command, .value = value});
}

void QVLDriveFormatWindowController::receivedCompletionFromDrive(const QVTLTODrivePtr& drive,
                                                                 QVTLTODriveCommand command,
                                                                 const std::optional<Error>& error)
{
    m_viewModel.handleCompletion(QVLDriveEvent{.drive = drive, .command = command, .error = error});
}

void QVLDriveFormatWindowController::cancel()
{
    m_view->cancel();
}

} // namespace orvane
