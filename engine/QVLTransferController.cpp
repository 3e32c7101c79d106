#include "engine/QVLTransferController.h"

#include "engine/logs/QVLCreateMHLOperation.h"
#include "engine/logs/QVLCreateTransferLogOperation.h"
#include "engine/logs/TransfersUnderWay.h"
#include "engine/record/EngineNotifications.h"
#include "engine/record/SpannedArchive.h"
#include "engine/record/TransferSession.h"
#include "engine/steps/QVLClarivoAnalysisOperation.h"
#include "engine/steps/QVLCopyOperation.h"
#include "engine/steps/QVLDuplicateDetectOperation.h"
#include "engine/steps/QVLIndexDriveOperation.h"
#include "engine/steps/QVLReIndexAndCatalogOperation.h"
#include "engine/steps/QVLTestDriveMountedOperation.h"
#include "engine/steps/QVLUnloadDriveOperation.h"
#include "engine/steps/QVLUnmountDriveOperation.h"
#include "engine/steps/QVLVerifySourceAndDestination.h"
#include "platform/Memory.h"
#include "platform/Queues.h"
#include "platform/UserDefaults.h"
#include "tapekit/base/DriveNotifications.h"
#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {

/// The chain, in order.
enum class QVLTransferController::Step {
    DuplicateDetection,
    DestinationCheck,
    Planning,
    Copy,
    Verification,
    ReIndex,
    Unmount,
    CartridgeAnalysis,
    Unload,
    TransferLog,
    MediaHashList,
};

namespace {

using State = QVLTransferState;

/// How the console calls the steps up to the re-index when they are cancelled.
constexpr std::array kCancelledStepNames{
    "Duplicate Detect", "- Test if Drive is Mounted", "Indexing", "Transfer",
    "Verification",     "Index & Cataloging",
};

std::unique_ptr<QVITransferInfo> makeRecord(QVLTransferType type,
                                            const std::shared_ptr<QVLFolder>& sourceFolder,
                                            const QVLFolder& destinationFolder)
{
    auto source = sourceFolder->isSpanning() ? sourceFolder : sourceFolder->copy();
    auto record = std::make_unique<QVITransferInfo>(type, source, destinationFolder.copy());
    source->updateWithNextDestination(destinationFolder, record->userInfo());
    return record;
}

template <typename Function, typename... Arguments>
void callIfSet(const Function& function, const Arguments&... arguments)
{
    if (function)
        function(arguments...);
}

} // namespace

QVLTransferController::QVLTransferController(QVLTransferType type, QVTLTODriveManager& driveManager,
                                             const std::shared_ptr<QVLFolder>& sourceFolder,
                                             const std::shared_ptr<QVLFolder>& destinationFolder,
                                             Callbacks callbacks)
    : QVLOperationController(type)
    , m_callbacks(std::move(callbacks))
    , m_transferInfo(makeRecord(type, sourceFolder, *destinationFolder))
    , m_drive(m_transferInfo->drive())
    , m_isSpanning(m_transferInfo->isSpanning())
    , m_sourceRootDescription(m_transferInfo->sourceRootDescription())
    , m_destinationName(m_transferInfo->destinationName())
    , m_prettyDestinationFolderName(m_transferInfo->prettyDestinationFolderName())
    , m_sourceIcon(m_transferInfo->sourceFolder()->prettyIcon())
    , m_status([this](const TransferStatus::Values& values) { publish(values); })
{
    announce();
    createSteps(driveManager);
    operation(Step::DuplicateDetection)->executionBlock = [this] { transferWillStart(); };
    addOperation(operation(Step::DuplicateDetection));
    callIfSet(m_callbacks.ready, true);
}

QVLTransferController::~QVLTransferController()
{
    abandonOperations();
}

void QVLTransferController::start()
{
    if (isQueued())
        startAllOperations();
}

void QVLTransferController::cancel()
{
    if (isWritingRecords())
        return;
    if (!isQueued()) {
        cancelAllOperations();
        return;
    }
    m_isCancelled = true;
    m_phase = Phase::Finished;
    m_transferInfo->completedWithTransferState(State::Cancelled);
    showOutcome();
    if (m_isSpanning)
        decideOnSpanning();
    finishTransfer();
}

void QVLTransferController::endForQuit()
{
    m_isQuitting = true;
    // From the unmount on, a cancel would save no time and lose the log: the unmount runs to its
    // end whatever comes, and a cancelled one ends the transfer.
    if (!isRunning() || m_step < Step::Unmount)
        return cancel();
    sendLogMessage(logName() + " - Orvane is quitting once this transfer has written its log");
    if (isWritingRecords())
        limitTimeForRecords();
}

/// What a run that is killed from now on says at the next start.
void QVLTransferController::noteStage()
{
    if (m_step < Step::Copy)
        return;
    if (!m_underWay)
        m_underWay = std::make_unique<TransferUnderWay>(*m_transferInfo);
    if (m_step == Step::Copy)
        m_underWay->noteStage(TransferUnderWay::kCopying);
    else if (m_step == Step::Verification)
        m_underWay->noteStage(TransferUnderWay::kVerifying);
    else if (m_step < Step::TransferLog)
        m_underWay->noteStage(TransferUnderWay::kFinishing);
    else
        m_underWay->noteStage(TransferUnderWay::kWritingLog);
}

bool QVLTransferController::isWritingRecords() const
{
    return isRunning() && m_step >= Step::TransferLog;
}

void QVLTransferController::limitTimeForRecords()
{
    if (m_timeForRecords)
        return;
    m_timeForRecords = runOnMainAfter(kTimeForRecordsAtQuit, [this] {
        sendLogMessage(
            QString("%1 - The log and hash list were not written within %2 seconds of the quit")
                .arg(logName())
                .arg(std::chrono::seconds(kTimeForRecordsAtQuit).count()));
        cancelAllOperations();
    });
}

void QVLTransferController::cancelTransferWithPath(const std::string& path)
{
    if (!isFinished() && m_transferInfo->hasRootAtOrBelow(path))
        cancel();
}

QString QVLTransferController::driveUID() const
{
    return m_drive->scsiUID();
}

QString QVLTransferController::logDescription() const
{
    return m_transferInfo ? m_transferInfo->transferDescription()
                          : QVLStringFromTransferType(type());
}

QString QVLTransferController::logResults() const
{
    if (!m_transferInfo)
        return QVLStringFromTransferState(state());
    return QString("finished %1 items (%2/%3 remaining) and state: %4")
        .arg(m_transferInfo->completedItemCount())
        .arg(m_transferInfo->itemsRemaining())
        .arg(m_transferInfo->itemsSelected())
        .arg(QVLStringFromTransferState(m_transferInfo->transferState()));
}

void QVLTransferController::setActivityLock(bool isLocked)
{
    runOnMain([isLocked] {
        NotificationCenter::defaultCenter().post(QVLNotificationModelActivityStatusChanged,
                                                 {.lock = isLocked});
    });
}

void QVLTransferController::announce() const
{
    sendLogMessage("\n\n");
    sendInfoLog();
    sendLogMessage(QVLStringFromTransferType(type()) + " Transfer Added to Queue");

    if (!UserDefaults::standard().boolForKey(QVIDefaultsConnectNotifications))
        return;
    sendLogMessage("Connect - Start sending info...");
    TransferSession::sharedSession()->startTransferGroup(
        {.transferNodes = {m_transferInfo->connectInfoNode()}});
}

void QVLTransferController::createSteps(QVTLTODriveManager& driveManager)
{
    const OperationCallbacks plain{
        .updateState = [this](State state) { m_status.setState(state); },
        .updateDetail = [this](const QString& detail) { m_status.setDetail(detail); },
    };
    const auto withProgress = [&](auto setProgress) {
        OperationCallbacks callbacks = plain;
        callbacks.updateProgress = [this, setProgress](const OperationProgress& progress) {
            (m_status.*setProgress)(progress.completedUnitCount, progress.totalUnitCount);
        };
        return callbacks;
    };

    QVITransferInfo& record = *m_transferInfo;
    const auto planning = record.isArchive()
                              ? std::make_shared<QVLIndexOperation>(record, plain)
                              : std::make_shared<QVLIndexDriveOperation>(record, plain);
    planning->setOnIsSpanningTransfer([] { setActivityLock(true); });
    const auto copy =
        std::make_shared<QVLCopyOperation>(record, withProgress(&TransferStatus::setCopyProgress));
    copy->setOnIsSpanningTransfer([] { setActivityLock(true); });
    const auto verification = std::make_shared<QVLVerifySourceAndDestination>(
        record, withProgress(&TransferStatus::setVerifyProgress));
    // A retrieve's copies stand under their own names only once they are read back.
    if (!record.isArchive()) {
        const auto pieces =
            std::make_shared<RetrievePieces>([](const QString& text) { sendLogMessage(text); });
        copy->setPieces(pieces);
        verification->setPieces(pieces);
    }

    m_steps = {
        std::make_shared<QVLDuplicateDetectOperation>(record, plain),
        std::make_shared<QVLTestDriveMountedOperation>(record, plain),
        planning,
        copy,
        verification,
        std::make_shared<QVLReIndexAndCatalogOperation>(record, plain, driveManager),
        std::make_shared<QVLUnmountDriveOperation>(record, plain, driveManager),
        std::make_shared<QVLClarivoAnalysisOperation>(record, plain, driveManager),
        std::make_shared<QVLUnloadDriveOperation>(record, plain, driveManager),
        std::make_shared<QVLCreateTransferLogOperation>(record, plain),
        std::make_shared<QVLCreateMHLOperation>(record, plain),
    };
    for (int index = 0; const auto& step : m_steps) {
        step->setMuted(index > 0);
        step->completionBlock = [this, index] { stepFinished(Step{index}); };
        ++index;
    }
}

const QVLOperationController::Operation& QVLTransferController::operation(Step step) const
{
    return m_steps[static_cast<std::size_t>(step)];
}

void QVLTransferController::transferWillStart()
{
    m_phase = Phase::Running;
    m_transferInfo->updatePropertiesForTransferWillStart();
    m_ltfsErrors = NotificationCenter::defaultCenter().observe(
        kQVLNotificationLTFSCommandError,
        std::bind_front(&QVLTransferController::handleLTFSCommandError, this));
    callIfSet(m_callbacks.ready, false);
    callIfSet(m_callbacks.activity, true);
}

void QVLTransferController::handleLTFSCommandError(const LTFSCommandError& notice)
{
    if (notice.drive != m_drive)
        return;
    for (const auto& step : m_steps)
        step->handleLTFSCommandErrorNotification(notice.error);
}

void QVLTransferController::stepFinished(Step step)
{
    const QVLOperation& finished = *operation(step);
    const bool planIsLost = step == Step::Planning && m_transferInfo->hasContentFailed();
    // A cancel goes to the cleanup even after an error, so the two ends are asked apart.
    if (step == Step::MediaHashList || planIsLost)
        completedWithOperation(step); // NOLINT(bugprone-branch-clone)
    else if (finished.isCancelled())
        stepWasCancelled(step);
    else if (finished.state() == State::FatalError)
        completedWithOperation(step);
    else
        continueWith(Step{static_cast<int>(step) + 1}, step);
}

void QVLTransferController::stepWasCancelled(Step step)
{
    // The outcome was settled before the papers, which say for themselves that they stop short.
    if (step >= Step::TransferLog)
        return completedWithOperation(step);
    const QVLOperation& cancelled = *operation(step);
    const State state = isFinalState(cancelled.state()) ? cancelled.state() : State::Cancelled;
    const bool hasReason = state != State::Success && state != State::Cancelled;
    m_transferInfo->completedWithTransferState(state, hasReason ? cancelled.detail() : QString());

    if (const auto index = static_cast<std::size_t>(step); index < kCancelledStepNames.size())
        sendLogMessage(QString("Cancelled %1 %2")
                           .arg(QVLStringFromTransferType(type()), kCancelledStepNames[index]));

    if (step == Step::Copy || step == Step::Verification)
        continueWith(Step::ReIndex, step);
    else if (step == Step::ReIndex || (step == Step::Planning && m_transferInfo->isSpanning()))
        continueWith(Step::Unmount, step);
    else
        completedWithOperation(step);
}

void QVLTransferController::continueWith(Step next, Step finished)
{
    m_step = next;
    noteStage();
    if (m_isQuitting && isWritingRecords())
        limitTimeForRecords();
    operation(finished)->setMuted(true);
    operation(next)->setMuted(false);
    replaceOperation(operation(finished), operation(next));
}

void QVLTransferController::completedWithOperation(Step step)
{
    const QVLOperation& last = *operation(step);
    if (!isFinalState(m_transferInfo->transferState()))
        m_transferInfo->completedWithTransferState(State::FatalError, last.detail());

    m_ltfsErrors = {};
    m_isCancelled = last.isCancelled();
    m_transferLogFilePath = m_transferInfo->transferLogFilePath();
    m_phase = Phase::Finished;
    m_transferInfo->lateWarnings()->end(bindToMain(
        this, [this](const LateWarnings::Outcome& outcome) { showLateOutcome(outcome); }));
    showOutcome();
    callIfSet(m_callbacks.activity, false);
    if (const auto* logStep = dynamic_cast<const QVLLogOperation*>(&last);
        logStep && logStep->error())
        sendLogMessage(logName() + " - ERROR: " + logStep->error()->description);
    decideOnSpanning();

    if (step == Step::DuplicateDetection || step == Step::Planning)
        sendLogMessage(logName() + " - Finished without copying/verifying");
    else
        sendResultsLog();
    finishTransfer();
}

/// The progress bar of a transfer that has ended is full or empty.
void QVLTransferController::showOutcome()
{
    const State state = m_transferInfo->transferState();
    std::uint64_t units = m_transferInfo->transferProgress().totalCopyUnitCount();
    if (units == 0 && state == State::Success)
        units = 1;

    // Verification counts only the tape's side, and progress arrives in steps.
    if (state == State::Success)
        m_transferInfo->updateUnitCountToFinishedUnitCount();
    m_transferInfo->setOperationState(state);
    m_status.setCounts({units, units, units});
    m_status.setDetail(m_transferInfo->stateDescription());
    m_status.setState(state);
    m_status.flush();
}

/// A warning from work that went on once the transfer had ended, such as a version of the tape's
/// catalogue.
void QVLTransferController::showLateOutcome(const LateWarnings::Outcome& outcome)
{
    m_status.setDetail(outcome.reason);
    m_status.setState(outcome.state);
    m_status.flush();
}

void QVLTransferController::decideOnSpanning()
{
    const QVITransferInfo& record = *m_transferInfo;
    if (const auto outcome = record.spanningOutcome()) {
        const QVLTransferSize& size = record.transferSize();
        m_spanningPart = SpanningPart{size.partNumber(), size.spannedArchive()};
        m_spanningPart->archive->end(*outcome, m_spanningPart->number);
    }
    if (m_callbacks.spanning && record.willContinueSpanning())
        m_callbacks.spanning(record);
    else
        cancelSpanningTransfers();
}

void QVLTransferController::finishTransfer()
{
    if (m_underWay)
        m_underWay->transferEnded();
    emit finished();
    for (const auto& step : std::exchange(m_steps, {}))
        removeOperation(step);
    m_transferInfo->discardContent();
    m_transferInfo.reset();
    returnFreeMemory();
}

void QVLTransferController::publish(const TransferStatus::Values& values)
{
    const auto before = std::exchange(m_published, values);
    if (values.detail != before.detail)
        emit detailChanged();
    if (values.counts != before.counts)
        emit progressChanged();
    if (values.state != before.state)
        emit stateChanged(values.state);
}

} // namespace orvane
