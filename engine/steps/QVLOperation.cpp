#include "engine/steps/QVLOperation.h"

#include "engine/record/EngineNotifications.h"
#include "platform/OneShot.h"

namespace orvane {

namespace {

constexpr std::uint64_t kFilesPerResultsLog = 10'000;

/// Gives an empty answer when it goes, so that a question that was dropped does not wait for ever.
struct PendingAnswer {
    OneShot<AppWarningAnswer> answer;

    ~PendingAnswer() { answer.set({}); }
};

} // namespace

QVLOperation::QVLOperation(QVITransferInfo& transferInfo, OperationCallbacks callbacks)
    : m_transferInfo(transferInfo)
    , m_callbacks(std::move(callbacks))
{}

void QVLOperation::run()
{
    if (isCancelled()) {
        mainWasSkipped();
        return;
    }
    try {
        main();
    } catch (const std::exception& exception) {
        // The tape must still be put away, whatever ran out.
        cancelWithFatalError(exception.what());
    }
}

QVLTransferState QVLOperation::state() const
{
    const std::scoped_lock lock(m_mutex);
    return m_state;
}

QString QVLOperation::detail() const
{
    const std::scoped_lock lock(m_mutex);
    return m_detail;
}

OperationProgress QVLOperation::progress() const
{
    const std::scoped_lock lock(m_mutex);
    return m_progress;
}

bool QVLOperation::isActive() const
{
    return m_transferInfo.startDate().isValid() && !isFinalState(state());
}

void QVLOperation::setState(QVLTransferState state)
{
    const std::scoped_lock lock(m_mutex);
    setStateLocked(state);
}

void QVLOperation::setStateLocked(QVLTransferState state)
{
    if (m_hasEndedEarly || std::exchange(m_state, state) == state || m_isMuted)
        return;
    if (m_callbacks.updateState)
        m_callbacks.updateState(state);
    m_transferInfo.setOperationState(state);
}

void QVLOperation::setDetail(const QString& detail)
{
    const std::scoped_lock lock(m_mutex);
    setDetailLocked(detail);
}

void QVLOperation::setDetailLocked(const QString& detail)
{
    if (m_hasEndedEarly)
        return;
    m_detail = detail;
    if (m_callbacks.updateDetail && !m_isMuted)
        m_callbacks.updateDetail(detail);
}

void QVLOperation::setProgressTotalUnitCount(std::uint64_t count)
{
    const std::scoped_lock lock(m_mutex);
    m_progress.totalUnitCount = count;
    reportProgressLocked();
}

void QVLOperation::updateProgressWithCompletedUnitCount(std::uint64_t count)
{
    if (count == 0)
        return;
    const std::scoped_lock lock(m_mutex);
    m_progress.completedUnitCount += count;
    reportProgressLocked();
    m_transferInfo.incrementCompletedUnitCount(count);
}

void QVLOperation::updateProgressToFinishedUnitCount()
{
    const std::scoped_lock lock(m_mutex);
    m_progress.completedUnitCount = m_progress.totalUnitCount;
    reportProgressLocked();
    m_transferInfo.updateUnitCountToFinishedUnitCount();
}

QString QVLOperation::description() const
{
    return QString("%1 (more transfers are queued: %2)")
        .arg(Loggable::description(), m_transferInfo.moreTransfersAreQueued() ? "YES" : "NO");
}

bool QVLOperation::shouldSendIntermediateResultsLogAfterIncrementingProcessedFileCount()
{
    return ++m_processedFilesCount % kFilesPerResultsLog == 0;
}

void QVLOperation::postWarning(const Error& error)
{
    NotificationCenter::defaultCenter().post(QVLNotificationAppWarningOccurred, {.error = error});
}

AppWarningAnswer QVLOperation::askUser(AppWarning question) const
{
    if (isCancelled())
        return {};

    auto pending = std::make_shared<PendingAnswer>();
    const OneShot<AppWarningAnswer> answer = pending->answer;
    question.continueBlock = [pending = std::move(pending)](const AppWarningAnswer& given) {
        pending->answer.set(given);
    };
    // From here on only the application holds the block.
    NotificationCenter::defaultCenter().post(QVLNotificationAppWarningOccurred,
                                             std::exchange(question, {}));
    return answer.wait(stopToken()).value_or(AppWarningAnswer{});
}

void QVLOperation::endEarly(QVLTransferState state, const std::optional<QString>& reason)
{
    {
        const std::scoped_lock lock(m_mutex);
        if (reason)
            setDetailLocked(*reason);
        setStateLocked(state);
        m_hasEndedEarly = true;
    }
    m_stop.request_stop();
}

void QVLOperation::reportProgressLocked() const
{
    if (m_callbacks.updateProgress)
        m_callbacks.updateProgress(m_progress);
}

} // namespace orvane
