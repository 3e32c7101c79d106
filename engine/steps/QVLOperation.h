#pragma once

#include "engine/record/EngineNotifications.h"
#include "engine/record/QVITransferInfo.h"
#include "platform/Log.h"

#include <stop_token>

namespace orvane {

struct OperationProgress {
    std::uint64_t totalUnitCount = 0;
    std::uint64_t completedUnitCount = 0;

    double fractionCompleted() const
    {
        return totalUnitCount == 0
                   ? 0
                   : static_cast<double>(completedUnitCount) / static_cast<double>(totalUnitCount);
    }
};

/// How a step reports. Each may be empty, and is called on the thread that made the change, with
/// the step locked: it must not call the step.
struct OperationCallbacks {
    std::function<void(QVLTransferState)> updateState;
    std::function<void(const OperationProgress&)> updateProgress;
    std::function<void(const QString&)> updateDetail;
};

/// One step of a transfer. Its controller owns it and runs main() once, on a thread of its own.
/// State, detail, progress and cancelling are for any thread. The record must outlast the run.
class QVLOperation : public Loggable {
public:
    explicit QVLOperation(QVITransferInfo& transferInfo, OperationCallbacks callbacks = {});
    QVLOperation(const QVLOperation&) = delete;
    QVLOperation& operator=(const QVLOperation&) = delete;

    /// Runs main() on this thread, unless the step is cancelled already.
    void run();

    QVITransferInfo& transferInfo() const { return m_transferInfo; }
    const std::string& sourceRootPath() const { return m_transferInfo.sourceRootPath(); }
    const std::string& destinationRootPath() const { return m_transferInfo.destinationRootPath(); }
    bool isArchive() const { return m_transferInfo.isArchive(); }
    bool isRetrieve() const { return !isArchive(); }
    bool isSpanning() const { return m_transferInfo.isSpanning(); }

    QVLTransferState state() const;
    QString detail() const;
    OperationProgress progress() const;
    std::uint64_t processedFilesCount() const { return m_processedFilesCount; }
    bool isFresh() const { return state() == QVLTransferState::Ready; }
    bool isActive() const;

    // These have no effect on a cancelled step, which keeps the state and reason it ended with.
    void setState(QVLTransferState state);
    void setDetail(const QString& detail);

    virtual void setProgressTotalUnitCount(std::uint64_t count);
    /// Adds to the completed count.
    virtual void updateProgressWithCompletedUnitCount(std::uint64_t count);
    void updateProgressToFinishedUnitCount();

    // Ending early. Each of these marks the step cancelled, and only the first call counts.

    void cancel() { endEarly(QVLTransferState::Cancelling, {}); }
    void completeAsSuccess() { endEarly(QVLTransferState::Success, {}); }
    void cancelWithReason(const QString& reason)
    {
        endEarly(QVLTransferState::CancelledWithReason, reason);
    }
    void userCancelWithReason(const QString& reason)
    {
        endEarly(QVLTransferState::CancelledByUser, reason);
    }
    void cancelWithFatalError(const QString& reason)
    {
        endEarly(QVLTransferState::FatalError, reason);
    }
    bool isCancelled() const { return m_stop.stop_requested(); }
    /// Cancelled by the user, not ended by a fault or a decision of its own.
    bool isCancelledByUser() const
    {
        const QVLTransferState ended = state();
        return isCancelled()
               && (ended == QVLTransferState::Cancelling
                   || ended == QVLTransferState::CancelledByUser);
    }
    /// Stops when the step is cancelled: for helpers, waits and std::stop_callback.
    std::stop_token stopToken() const { return m_stop.get_token(); }

    /// Called on the main thread for each LTFS error of the transfer's own drive, from the start of
    /// the transfer to its end: so also before and after this step's turn.
    virtual void handleLTFSCommandErrorNotification(const Error&) {}

    /// A muted step keeps its state and detail to itself, as one must whose turn it is not.
    void setMuted(bool isMuted) { m_isMuted = isMuted; }

    QString logDescription() const override { return "Start..."; }
    QString logResults() const override { return "Completed"; }
    QString description() const override;

    /// The controller calls these on the main thread, just before and after the run.
    std::function<void()> executionBlock;
    std::function<void()> completionBlock;

protected:
    virtual void main() = 0;
    /// Runs on this thread in place of main() when the step was cancelled before its turn.
    virtual void mainWasSkipped() {}

    /// Counts a file; true for every 10,000th.
    bool shouldSendIntermediateResultsLogAfterIncrementingProcessedFileCount();

    /// Has the application show the error.
    static void postWarning(const Error& error);
    /// Posts QVLNotificationAppWarningOccurred with this and a continue block, and waits for the
    /// answer. That is empty when the step is cancelled meanwhile, or when nobody will answer.
    AppWarningAnswer askUser(AppWarning question) const;

private:
    void endEarly(QVLTransferState state, const std::optional<QString>& reason);

    // These take the lock as held.
    void setStateLocked(QVLTransferState state);
    void setDetailLocked(const QString& detail);
    void reportProgressLocked() const;

    QVITransferInfo& m_transferInfo;
    const OperationCallbacks m_callbacks;
    std::stop_source m_stop;
    std::atomic<std::uint64_t> m_processedFilesCount = 0;
    std::atomic<bool> m_isMuted = false;

    mutable std::mutex m_mutex; // Guards all that follows, and keeps reports in order.
    QVLTransferState m_state = QVLTransferState::Ready;
    QString m_detail;
    OperationProgress m_progress;
    bool m_hasEndedEarly = false;
};

} // namespace orvane
