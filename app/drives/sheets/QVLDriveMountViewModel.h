#pragma once

#include "app/drives/sheets/QVLDriveEventViewModel.h"

#include <set>

namespace orvane {

class QVLFolder;

/// Asks for a spanning archive's next tape, and follows the drive until that tape is mounted and
/// indexed. It only requests the mount and the eject; the next-tape window feeds their events in.
class QVLDriveMountViewModel : public QVLDriveEventViewModel {
    Q_OBJECT

public:
    // Its completion codes besides kCancelled, which stops the spanning.
    static constexpr int kShowLibrary = -1000;
    static constexpr int kFailed = -1001; ///< The remedy for error() is up to the window.
    static constexpr int kContinue = -1002;

    /// About as many lines as a mount prints.
    static constexpr int kEventProgressStepMaxValue = 34;

    enum class ProgressBarState { hidden, indeterminate, determinate };

    QVLDriveMountViewModel(const QVTLTODrivePtr& drive, std::shared_ptr<QVLFolder> sourceFolder,
                           CommandBlock commandBlock, CompletionBlock completionBlock);

    /// The drive is at work, or there is no tape to work on.
    bool isInProgress() const { return m_isInProgress; }
    bool secondButtonEnabled() const { return m_secondButtonEnabled; }
    ProgressBarState progressBarState() const;
    int eventProgressStep() const { return m_eventProgressStep; }
    bool completed() const { return m_eventProgressState == Progress::completed; }
    /// Whether the second button stops the spanning, which deserves a question first.
    bool showAreYouSureSheet() const { return !completed(); }
    /// Whether there is an error that repeating a mount or an eject cannot cure.
    bool failed() const override;

    void firstButtonPressed() override;
    void secondButtonPressed() override;
    void handleCompletion(const std::optional<QVLDriveEvent>& event) override;
    void handleDriveState(QVTLTODriveState state);

    void updateToInitialState();
    /// Shows why `command` failed. Unless the error has a remedy, the first button repeats it.
    void updateToFailedStateWithError(const Error& error, QVTLTODriveCommand command);

signals:
    void progressChanged();

protected:
    void sendEvent(const QVLDriveEvent& event) override;

private:
    using Command = QVTLTODriveCommand;
    using State = QVTLTODriveState;
    enum class Progress { idle, waiting, running, completed };

    static QString localizedTitleForState(State state);
    void handleUnformattedTape();
    void handleDriveIndexing(quint64 count);
    /// What the first button does about the tape; nothing where it only opens the documentation.
    std::optional<Command> actionType() const;
    void requestCommand(Command command);
    bool mountActionIsCompleted() const;
    bool needsTapeFromLibrary() const;
    bool isWaiting() const;

    void showPrompt();
    QString progressText(const QString& request) const;
    void updateToCompletedState();
    void resetProgress();
    void setProgress(Progress progress);
    void setInProgress(bool isInProgress);

    const std::shared_ptr<QVLFolder> m_sourceFolder;
    const CommandBlock m_commandBlock;
    /// The last state that was handled. The drive itself may be further on.
    State m_driveState;
    /// The states that the drive has yet to pass before the tape can be used.
    std::set<State> m_unresolvedActions;
    Command m_failedCommand = Command::Mount;
    Progress m_eventProgressState = Progress::idle;
    int m_eventProgressStep = 0;
    /// The drive is idle again a moment before the command's outcome is known.
    bool m_awaitsCompletion = false;
    bool m_isInProgress = false;
    bool m_secondButtonEnabled = true;
};

} // namespace orvane
