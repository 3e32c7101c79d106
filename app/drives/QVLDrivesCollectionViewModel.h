#pragma once

#include "app/base/QVLFlowItemViewModel.h"
#include "app/base/SavedSelection.h"
#include "platform/Error.h"
#include "tapekit/base/QVTLTODriveCommand.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <map>
#include <vector>

namespace orvane {

class QVLDriveFolder;
class QVLDriveTask;
class QVTLTODriveManager;
struct QVTLTOCommandOutputLine;

/// The drive step of a flow: the drives shown, the ones picked, and every action that a tile can
/// start. Tapes are sources (one pick) or destinations (any number). Picks and actions hold the
/// drive itself, never its position, and are dropped once it is no longer shown.
///
/// The flow's model owns it, on the main thread. The drive manager must outlive it.
class QVLDrivesCollectionViewModel : public QVLFlowItemViewModel {
    Q_OBJECT

public:
    using Drives = std::vector<QVTLTODrivePtr>;
    /// Takes the tape browser's result; kBrowserConfirmed picks the drive.
    using SelectionBlock = std::function<void(int result)>;

    QVLDrivesCollectionViewModel(QVLType type, QVTLTODriveManager& driveManager);
    ~QVLDrivesCollectionViewModel() override;

    QVTLTODriveManager& driveManager() const { return m_driveManager; }

    /// Takes over the manager's single handlers from the other panel, and refreshes the list.
    void viewWillAppear();
    void updateContent();

    // The drives shown

    const Drives& visibleDrives() const { return m_visibleDrives; }
    QByteArrayList visibleDriveIDs() const;
    bool isVisible(const QVTLTODrivePtr& drive) const;
    bool isPopulated() const override { return !m_visibleDrives.empty(); }

    // The picks. isSelectedChanged() follows every change of them.

    /// In tile order.
    Drives selectedDrives() const;
    bool isSelected() const override { return !m_selectedDrives.empty(); }
    bool isDriveSelected(const QVTLTODrivePtr& drive) const;
    bool allowsMultipleSelection() const { return type() == QVLType::Destination; }
    bool canSelectDrive(const QVTLTODrive& drive) const;
    /// Does nothing for a drive that cannot be picked.
    void selectDrive(const QVTLTODrivePtr& drive);
    void deselectDrive(const QVTLTODrivePtr& drive);
    void toggleSelectDrive(const QVTLTODrivePtr& drive);
    void resetViewContent() override;

    /// New transfer folders for the picks. Their tape icon is a QIcon.
    std::vector<std::shared_ptr<QVLDriveFolder>> driveFolders();
    /// Selects again what the user chose on this tape. The drive's tree cannot be trusted to keep
    /// that: a new index begins all selected, and a request by URL selects paths of its own.
    void restoreChosenContent(const QVTLTODrivePtr& drive);

    /// Asks the flow for its tape browser, if the tape is mounted.
    void requestContentForDrive(const QVTLTODrivePtr& drive);

    // The actions

    /// Load, unload, unmount or mount: whichever comes next for the tape.
    void toggleDriveAction(const QVTLTODrivePtr& drive);
    /// Load or eject.
    void toggleDriveLoad(const QVTLTODrivePtr& drive);
    void loadDrive(const QVTLTODrivePtr& drive);
    void unloadDrive(const QVTLTODrivePtr& drive);
    void mountDrive(const QVTLTODrivePtr& drive);
    /// The tape is ejected only after an unmount that succeeded.
    void unmountDrive(const QVTLTODrivePtr& drive, bool ejectAfterUnmount);
    /// Reports nothing, and also serves a drive that is no longer shown.
    void forceUnmountDrive(const QVTLTODrivePtr& drive);
    /// A good format is followed by a mount.
    void formatDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments);
    void setSyncTypeForDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments);
    void recoverInconsistentDrive(const QVTLTODrivePtr& drive);
    void renameDrive(const QVTLTODrivePtr& drive, const QString& name);
    void createManifestForDrive(const QVTLTODrivePtr& drive, const std::string& manifestPath,
                                const std::function<void()>& completedBlock = {});

    /// Acts on the button that was pressed in the alert for driveError().
    void handleModalResponse(int response, const Error& error, const QVTLTODrivePtr& drive);

    /// The newest running action of the drive, or null.
    std::shared_ptr<QVLDriveTask> driveTaskForDrive(const QVTLTODrivePtr& drive) const;

signals:
    /// The list was refreshed. The drive is always null.
    void updatedContentSignal(const orvane::QVTLTODrivePtr& drive);
    void updatedDriveSelectionSignal(const orvane::QVTLTODrivePtr& drive);
    void updatedDriveDeselectionSignal(const orvane::QVTLTODrivePtr& drive);
    /// The flow is to open its tape browser, and call the block with the result. The block is safe
    /// to call whatever has happened meanwhile.
    void updatedContentRequestSelectionSignal(
        const orvane::QVTLTODrivePtr& drive,
        const orvane::QVLDrivesCollectionViewModel::SelectionBlock& block);

    void commandLineOutput(const orvane::QVTLTODrivePtr& drive, orvane::QVTLTODriveCommand command,
                           const QString& text);
    void commandLineCompletedOutput(const orvane::QVTLTODrivePtr& drive,
                                    orvane::QVTLTODriveCommand command,
                                    const std::optional<orvane::Error>& error);

    /// The view is to show an alert, or the format sheet.
    void driveError(const orvane::QVTLTODrivePtr& drive, const orvane::Error& error);
    void formatSheetRequested(const orvane::QVTLTODrivePtr& drive);

private:
    using Task = std::shared_ptr<QVLDriveTask>;

    void watchDrive(const QVTLTODrivePtr& drive);
    void saveChosenContent(const QVTLTODrivePtr& drive);

    /// Null for a drive that is no longer shown.
    Task beginTask(const QVTLTODrivePtr& drive, const QString& description);
    std::function<void(const QVTLTOCommandOutputLine&)> outputBlock(QVTLTODriveCommand command,
                                                                    const Task& task);
    /// `then` runs after the completion has been reported.
    Completion<> completionBlock(QVTLTODriveCommand command, const QVTLTODrivePtr& drive,
                                 const Task& task, std::function<void(bool success)> then = {});
    void receivedCommand(QVTLTODriveCommand command, const QVTLTOCommandOutputLine& line,
                         const QVTLTODrivePtr& drive, const Task& task);
    void actionCompletedForCommand(QVTLTODriveCommand command, const QVTLTODrivePtr& drive,
                                   const Task& task, const Result<void>& result);
    bool replaceState(const QVTLTODrivePtr& drive, QVTLTODriveState from, QVTLTODriveState to);
    void setOtherDrivesDisableFormat(const QVTLTODrivePtr& drive, bool disable);
    void didFormatDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments, bool success);

    QVTLTODriveManager& m_driveManager;
    QString m_driveAddedToken;
    QString m_driveRemovedToken;
    Drives m_visibleDrives;
    Drives m_selectedDrives;
    /// For every pick, and for a drive that was too busy to be picked when its browser ended.
    std::map<QVTLTODrivePtr, SavedSelection> m_chosenContent;
    std::vector<Task> m_driveTasks;
};

} // namespace orvane
