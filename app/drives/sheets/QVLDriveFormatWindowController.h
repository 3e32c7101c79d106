#pragma once

#include "app/base/Sheet.h"
#include "app/drives/sheets/QVLDriveFormatViewModel.h"

namespace orvane {

class QVLDriveFormatViewController;

/// The format view as a sheet of its own. It ends with the code that its model completes with.
class QVLDriveFormatWindowController : public Sheet {
    Q_OBJECT

public:
    explicit QVLDriveFormatWindowController(QVLDriveEventViewModel::CommandBlock formatBlock);

    QVLDriveFormatViewModel& viewModel() { return m_viewModel; }

    void receivedEventFromDrive(const QVTLTODrivePtr& drive, QVTLTODriveCommand command,
                                const QString& value);
    void receivedCompletionFromDrive(const QVTLTODrivePtr& drive, QVTLTODriveCommand command,
                                     const std::optional<Error>& error);

protected:
    void cancel() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToContent();

    QVLDriveFormatViewModel m_viewModel;
    QVLDriveFormatViewController* m_view;
};

} // namespace orvane
