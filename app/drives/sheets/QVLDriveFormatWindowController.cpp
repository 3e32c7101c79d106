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
    setFixedSize(m_view->sizeHint());
    // The warning about the tape's content comes with the drive, and takes room.
    connect(&m_viewModel, &QVLDriveEventViewModel::textsChanged, this,
            [this] { setFixedSize(m_view->sizeHint()); });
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
