#pragma once

#include "engine/QVLOperationController.h"
#include "engine/TransferStatus.h"
#include "engine/record/LateWarnings.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

namespace orvane {

struct LTFSCommandError;

class SpannedArchive;

class QVTLTODriveManager;

class TransferUnderWay;

/// Runs one transfer, or one tape's part of it, as a chain of steps, and sends a cancelled step on
/// to the clean-up that it calls for. The scheduler makes and owns it. It lives on the main thread,
/// and only its steps run elsewhere.
class QVLTransferController : public QVLOperationController, public Loggable {
    Q_OBJECT

public:
    using SpanningBlock = std::function<void(const QVITransferInfo&)>;

    /// Each may be empty, and is called on the main thread.
    struct Callbacks {
        /// True when the transfer is ready to start, false when it has started.
        std::function<void(bool)> ready;
        /// True when the transfer starts, and false when one that started ends.
        std::function<void(bool)> activity;
        /// The archive needs another tape. Its next part is a new transfer from the record's
        /// sourceFolder(); cancelSpanningTransfers() gives up.
        SpanningBlock spanning;
    };

    /// The transfer works on copies of the folders, so they may serve other transfers too. Only the
    /// source of an archive that is spanning already is taken as it is.
    QVLTransferController(QVLTransferType type, QVTLTODriveManager& driveManager,
                          const std::shared_ptr<QVLFolder>& sourceFolder,
                          const std::shared_ptr<QVLFolder>& destinationFolder,
                          Callbacks callbacks = {});
    /// Cancels the running step and waits for it, without any clean-up.
    ~QVLTransferController() override;

    /// How long a quit waits for a transfer's log and hash list.
    static constexpr auto kTimeForRecordsAtQuit = 10s;

    void start();
    /// A queued transfer ends at once; a running one cleans up first. One that is writing its log
    /// and hash list has its outcome, and writes them first.
    void cancel();
    /// As cancel(), for the quit. A transfer whose copy and verification have ended goes on to its
    /// log and hash list, and has kTimeForRecordsAtQuit for them once it is there; what they hold
    /// then is kept, as cut off, at the next start.
    void endForQuit();
    /// Cancels the transfer if its source or destination root contains the text.
    void cancelTransferWithPath(const std::string& path);
    /// Releases the activity lock of a spanning archive.
    static void cancelSpanningTransfers() { setActivityLock(false); }

    bool isQueued() const { return m_phase == Phase::Queued; }
    bool isRunning() const { return m_phase == Phase::Running; }
    /// For any thread.
    bool isFinished() const { return m_phase == Phase::Finished; }
    /// Whether the step that ended the transfer was cancelled.
    bool isCancelled() const { return m_isCancelled; }
    /// Whether this is a later part of a spanning archive.
    bool isSpanning() const { return m_isSpanning; }

    /// Which part of a spanning archive this transfer was; known once it has ended.
    struct SpanningPart {
        std::size_t number = 0; ///< From 1.
        std::shared_ptr<SpannedArchive> archive;
    };
    const std::optional<SpanningPart>& spanningPart() const { return m_spanningPart; }

    /// Null once the transfer has ended.
    QVITransferInfo* transferInfo() const { return m_transferInfo.get(); }
    const std::shared_ptr<QVTLTODrive>& drive() const { return m_drive; }
    QString driveUID() const;
    const QString& sourceRootDescription() const { return m_sourceRootDescription; }
    const QString& destinationName() const { return m_destinationName; }
    const QString& prettyDestinationFolderName() const { return m_prettyDestinationFolderName; }
    const SelectionIcon& sourceIcon() const { return m_sourceIcon; }
    /// Empty until the transfer has ended, and when it wrote no log.
    const std::string& transferLogFilePath() const { return m_transferLogFilePath; }

    // As last published by the signals below.
    QVLTransferState state() const { return m_published.state; }
    const QString& detail() const { return m_published.detail; }
    std::uint64_t totalUnitCount() const { return m_published.counts.total; }
    std::uint64_t copyCompletedUnitCount() const { return m_published.counts.copied; }
    std::uint64_t verifyCompletedUnitCount() const { return m_published.counts.verified; }

    QString logName() const override { return "Transfer Manager"; }
    QString logDescription() const override;
    QString logResults() const override;

signals:
    /// Once for every state, in order.
    void stateChanged(orvane::QVLTransferState state);
    /// This and the next come at most about ten times a second.
    void detailChanged();
    /// The unit counts, and with them the record's transferProgress().
    void progressChanged();
    /// The last signal. The record is still there.
    void finished();

private:
    enum class Phase { Queued, Running, Finished };
    enum class Step;

    static void setActivityLock(bool isLocked);
    void announce() const;
    void createSteps(QVTLTODriveManager& driveManager);
    const Operation& operation(Step step) const;
    void transferWillStart();
    void handleLTFSCommandError(const LTFSCommandError& notice);
    void stepFinished(Step step);
    void stepWasCancelled(Step step);
    void continueWith(Step next, Step finished);
    void noteStage();
    bool isWritingRecords() const;
    void limitTimeForRecords();
    void completedWithOperation(Step step);
    void showOutcome();
    void showLateOutcome(const LateWarnings::Outcome& outcome);
    void decideOnSpanning();
    void finishTransfer();
    void publish(const TransferStatus::Values& values);

    const Callbacks m_callbacks;
    std::unique_ptr<QVITransferInfo> m_transferInfo;
    const std::shared_ptr<QVTLTODrive> m_drive;
    const bool m_isSpanning;
    const QString m_sourceRootDescription;
    const QString m_destinationName;
    const QString m_prettyDestinationFolderName;
    const SelectionIcon m_sourceIcon;
    std::string m_transferLogFilePath;
    std::optional<SpanningPart> m_spanningPart;

    std::atomic<Phase> m_phase = Phase::Queued;
    bool m_isCancelled = false;
    Step m_step{};
    bool m_isQuitting = false;
    std::optional<DelayedWork> m_timeForRecords;
    /// From the start of the copy to the end.
    std::unique_ptr<TransferUnderWay> m_underWay;
    TransferStatus::Values m_published;
    TransferStatus m_status;
    std::vector<Operation> m_steps;
    NotificationCenter::Token m_ltfsErrors;
};

} // namespace orvane
