#include "app/drives/sheets/QVLSpanningWindowController.h"

#include "app/base/AppNotifications.h"
#include "app/base/DocumentationTopic.h"
#include "app/drives/base/DriveCommands.h"
#include "app/drives/library/QVLLibraryViewController.h"
#include "app/drives/sheets/QVLDriveFormatViewController.h"
#include "app/drives/sheets/QVLDriveMountViewController.h"
#include "platform/Queues.h"

#include <QBoxLayout>

namespace orvane {

namespace {
using Window = QVLSpanningWindowController;
} // namespace

QVLSpanningWindowController::QVLSpanningWindowController(
    const SpanningInfo& info, const QVLDriveEventViewModel::CommandBlock& commandActionBlock)
    : m_info(info)
    , m_drive(info.drive)
    , m_driveMountViewModel(m_drive, info.sourceFolder, commandActionBlock,
                            [this](int code) { driveMountCompleted(code); })
    , m_driveFormatViewModel(commandActionBlock, [this](int) { driveFormatCompleted(); })
    , m_driveMountViewController(new QVLDriveMountViewController(m_driveMountViewModel))
    , m_driveFormatViewController(new QVLDriveFormatViewController(m_driveFormatViewModel))
{
    setObjectName("nextTapeWindow");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_driveMountViewController);
    layout->addWidget(m_driveFormatViewController);
    m_driveMountViewController->hide();
    m_driveFormatViewController->hide();
    if (info.isDriveInTapeLibrary)
        showLibraryView();
    else
        showView(m_driveMountViewController);

    const auto refit = bindToMain(this, [this] {
        if (m_contentView == m_driveMountViewController)
            fitToView();
    });
    connect(&m_driveMountViewModel, &QVLDriveMountViewModel::textsChanged, this, refit);
    connect(m_drive.get(), &QVTLTODrive::stateChanged, this, &Window::driveStateChanged);

    postActivityStatus(true);
    connect(this, &QDialog::finished, this, [] { postActivityStatus(false); });
    m_drivesObserver = NotificationCenter::defaultCenter().observe(
        QVLNotificationDrivesContentChanged, std::bind_front(&Window::drivesContentChanged, this));
    if (!m_drive->isPluggedIn())
        bindToMain(this, [this] { driveLost(); })();
}

void QVLSpanningWindowController::receivedEventFromDrive(const QVTLTODrivePtr& drive,
                                                         QVTLTODriveCommand command,
                                                         const QString& value)
{
    if (!value.isEmpty())
        contentViewModel().handleEvent({.drive = drive, .command = command, .value = value});
}

void QVLSpanningWindowController::receivedErrorFromDrive(const QVTLTODrivePtr& drive,
                                                         QVTLTODriveCommand command,
                                                         const std::optional<Error>& error)
{
    contentViewModel().handleEvent({.drive = drive, .command = command, .error = error});
}

void QVLSpanningWindowController::receivedCompletionFromDrive(const QVTLTODrivePtr& drive,
                                                              QVTLTODriveCommand command,
                                                              const std::optional<Error>& error)
{
    contentViewModel().handleCompletion(
        QVLDriveEvent{.drive = drive, .command = command, .error = error});
}

void QVLSpanningWindowController::cancel()
{
    if (m_contentView == m_libraryViewController)
        m_libraryViewController->cancelSelect();
    else
        static_cast<QVLDriveEventViewController*>(m_contentView)->cancel();
}

QVLDriveEventViewModel& QVLSpanningWindowController::contentViewModel()
{
    if (m_contentView == m_driveFormatViewController)
        return m_driveFormatViewModel;
    return m_driveMountViewModel;
}

void QVLSpanningWindowController::showView(QWidget* view)
{
    if (QWidget* previous = std::exchange(m_contentView, view))
        previous->hide();
    view->show();
    fitToView();
}

void QVLSpanningWindowController::showLibraryView()
{
    if (!m_libraryViewController) {
        SpanningInfo info = m_info;
        info.isDriveInTapeLibrary = true;
        m_libraryViewController = new QVLLibraryViewController(
            info, [this](const Result<void>& moved) { driveLibraryMoveCompleted(!moved); });
        layout()->addWidget(m_libraryViewController);
    }
    showView(m_libraryViewController);
}

void QVLSpanningWindowController::fitToView()
{
    const QSize fitting = m_contentView->sizeHint();
    if (isVisible() && fitting.width() != width())
        move(x() + (width() - fitting.width()) / 2, y());
    if (m_contentView != m_libraryViewController)
        return setFixedSize(fitting);

    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(m_contentView->minimumSize());
    resize(fitting);
}

void QVLSpanningWindowController::driveMountCompleted(int code)
{
    if (code == QVLDriveMountViewModel::kFailed)
        handleMountAbortedWithError(*m_driveMountViewModel.error());
    else if (code == QVLDriveMountViewModel::kShowLibrary)
        showLibraryView();
    else
        endSheet(code);
}

void QVLSpanningWindowController::handleMountAbortedWithError(const Error& error)
{
    if (remedyForError(error) == Remedy::readAboutDeepRecovery)
        return openOrvaneURLForTopic(DocumentationTopic::deepRecovery);
    m_driveFormatViewModel.prepopulateWithDrive(m_drive);
    showView(m_driveFormatViewController);
}

void QVLSpanningWindowController::driveFormatCompleted()
{
    QVLDriveMountViewModel& mount = m_driveMountViewModel;
    const QVLDriveFormatViewModel& format = m_driveFormatViewModel;
    mount.updateToInitialState();
    showView(m_driveMountViewController);
    if (format.failed())
        return mount.updateToFailedStateWithError(*format.error(), QVTLTODriveCommand::Format);
    if (format.isCancelled())
        return;

    mount.handleDriveState(QVTLTODriveState::Busy);
    m_drive->updateTapeName(format.tapeName(), format.tapeBarcode());
    mount.firstButtonPressed();
}

void QVLSpanningWindowController::driveLibraryMoveCompleted(bool failed)
{
    if (m_contentView != m_libraryViewController)
        return;
    m_driveMountViewModel.updateToInitialState();
    showView(m_driveMountViewController);
    if (!failed)
        m_driveMountViewModel.handleDriveState(QVTLTODriveState::NotMounted);
}

void QVLSpanningWindowController::driveStateChanged(QVTLTODriveState state)
{
    // The next cartridge may be one that this archive has just filled.
    if (state == QVTLTODriveState::NotLoaded && m_contentView == m_driveFormatViewController)
        m_driveFormatViewController->cancel();
}

void QVLSpanningWindowController::drivesContentChanged(const DrivesContent& content)
{
    if (!content.visibleDriveIDs.contains(m_drive->guid()))
        driveLost();
}

void QVLSpanningWindowController::driveLost()
{
    endSheet(kStop);
    postActivityLock(false);
}

} // namespace orvane
