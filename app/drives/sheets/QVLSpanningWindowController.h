#pragma once

#include "app/base/AppNotifications.h"
#include "app/base/Sheet.h"
#include "app/drives/base/SpanningInfo.h"
#include "app/drives/sheets/QVLDriveFormatViewModel.h"
#include "app/drives/sheets/QVLDriveMountViewModel.h"

namespace orvane {

class QVLDriveEventViewController;
class QVLLibraryViewController;

/// Gets a spanning archive its next tape. It shows the mount view, the format view or the tape
/// library, one at a time, and counts as a running activity until it ends: with kContinue once a
/// tape is ready, or with kStop when the user stops or the drive goes.
class QVLSpanningWindowController : public Sheet {
    Q_OBJECT

public:
    static constexpr int kContinue = QVLDriveMountViewModel::kContinue;
    static constexpr int kStop = QVLDriveMountViewModel::kCancelled;

    /// The block runs the commands that the views ask for.
    QVLSpanningWindowController(const SpanningInfo& info,
                                const QVLDriveEventViewModel::CommandBlock& commandActionBlock);

    // What those commands report

    void receivedEventFromDrive(const QVTLTODrivePtr& drive, QVTLTODriveCommand command,
                                const QString& value);
    void receivedErrorFromDrive(const QVTLTODrivePtr& drive, QVTLTODriveCommand command,
                                const std::optional<Error>& error);
    void receivedCompletionFromDrive(const QVTLTODrivePtr& drive, QVTLTODriveCommand command,
                                     const std::optional<Error>& error);

protected:
    void cancel() override;

private:
    QVLDriveEventViewModel& contentViewModel();
    void showView(QWidget* view);
    void showLibraryView();
    void fitToView();

    void driveMountCompleted(int code);
    void handleMountAbortedWithError(const Error& error);
    void driveFormatCompleted();
    void driveLibraryMoveCompleted(bool failed);
    void driveStateChanged(QVTLTODriveState state);
    void drivesContentChanged(const DrivesContent& content);
    void driveLost();

    const SpanningInfo m_info;
    const QVTLTODrivePtr m_drive;
    QVLDriveMountViewModel m_driveMountViewModel;
    QVLDriveFormatViewModel m_driveFormatViewModel;
    QVLDriveEventViewController* m_driveMountViewController;
    QVLDriveEventViewController* m_driveFormatViewController;
    QVLLibraryViewController* m_libraryViewController = nullptr;
    QWidget* m_contentView = nullptr;
    NotificationCenter::Token m_drivesObserver;
};

} // namespace orvane
