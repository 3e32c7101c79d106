#include "app/drives/sheets/QVLDriveMountViewModel.h"

#include "app/drives/base/DriveCommands.h"
#include "engine/record/QVLFolder.h"
#include "platform/ValueTransformers.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/ltfs/LTFSErrors.h"

namespace orvane {

QVLDriveMountViewModel::QVLDriveMountViewModel(const QVTLTODrivePtr& drive,
                                               std::shared_ptr<QVLFolder> sourceFolder,
                                               CommandBlock commandBlock,
                                               CompletionBlock completionBlock)
    : QVLDriveEventViewModel(drive, std::move(completionBlock))
    , m_sourceFolder(std::move(sourceFolder))
    , m_commandBlock(std::move(commandBlock))
    , m_driveState(drive->state())
{
    connect(drive.get(), &QVTLTODrive::stateChanged, this,
            &QVLDriveMountViewModel::handleDriveState);
    connect(drive.get(), &QVTLTODrive::indexCounterCoarseChanged, this,
            &QVLDriveMountViewModel::handleDriveIndexing);
    updateToInitialState();
    handleDriveState(m_driveState);
}

// Following the drive

void QVLDriveMountViewModel::handleDriveState(State state)
{
    // A complaint about one cartridge must not offer to erase the next.
    const bool wasUnformatted = std::exchange(m_driveState, state) == State::Unformatted;
    if (wasUnformatted || state == State::NotLoaded || state == State::Busy)
        resetErrors();
    m_unresolvedActions.erase(state);

    setInProgress(isWaiting());
    if (isWaiting())
        setProgress(Progress::waiting);
    else if (state != State::Mounted)
        resetProgress();

    if (!error())
        showPrompt();
    if (isWaiting() || (!error() && state != State::NotLoaded))
        setViewTitle(localizedTitleForState(state));

    if (state == State::Unformatted)
        handleUnformattedTape();
    else if (mountActionIsCompleted())
        updateToCompletedState();
}

void QVLDriveMountViewModel::handleUnformattedTape()
{
    const Error notFormatted = *errorForCode(kLTFSTapeNotFormattedCode, tr("Tape not formatted"));
    if (m_awaitsCompletion)
        addError(notFormatted);
    else
        updateToFailedStateWithError(notFormatted, Command::Mount);
}

bool QVLDriveMountViewModel::isWaiting() const
{
    // A library gets its tape through the first button, so that must stay usable.
    const bool awaitsTape = m_driveState == State::NotLoaded && !drive()->isInLibrary();
    return m_awaitsCompletion || awaitsTape || !QVTLTODrive::isIdleState(m_driveState);
}

QString QVLDriveMountViewModel::localizedTitleForState(State state)
{
    switch (state) {
    case State::Busy: return tr("Busy...");
    case State::NotLoaded: return tr("%1 Tape...").arg(tr("Looking for a"));
    case State::Indexing:
    case State::Cataloging: return tr("%1 Tape...").arg(tr("Indexing"));
    default: return tr("%1 Tape...").arg(stringForDriveState(state));
    }
}

void QVLDriveMountViewModel::handleDriveIndexing(quint64 count)
{
    if (count != 0 && m_driveState == State::Indexing)
        setViewTitle(tr("Indexing Tape... %1 files").arg(count));
}

void QVLDriveMountViewModel::sendEvent(const QVLDriveEvent& event)
{
    if (!event.value)
        return;
    QVLDriveEventViewModel::sendEvent(event);
    if (m_eventProgressState != Progress::waiting && m_eventProgressState != Progress::running)
        return;
    m_eventProgressStep = std::min(m_eventProgressStep + 1, kEventProgressStepMaxValue);
    setProgress(Progress::running);
}

void QVLDriveMountViewModel::handleCompletion(const std::optional<QVLDriveEvent>& event)
{
    const Command command = event ? event->command : Command::Mount;
    if ((event && !isOwnDrive(*event))
        || (command != Command::Mount && command != Command::Unmount))
        return;

    m_awaitsCompletion = false;
    if (event && event->error) {
        // What ltfs says as it ends would suggest remedies for a mount.
        if (command == Command::Unmount)
            resetErrors();
        return updateToFailedStateWithError(*event->error, command);
    }
    if (command == Command::Unmount)
        updateToInitialState();
    else if (mountActionIsCompleted())
        updateToCompletedState();
}

bool QVLDriveMountViewModel::mountActionIsCompleted() const
{
    if (m_awaitsCompletion || m_driveState != State::Mounted
        || m_unresolvedActions.contains(State::Indexing))
        return false;
    return drive()->containsEmptyTape() || !m_unresolvedActions.contains(State::Cataloging);
}

// The buttons

bool QVLDriveMountViewModel::failed() const
{
    const auto action = actionType();
    return action != Command::Mount && action != Command::Unmount;
}

std::optional<QVTLTODriveCommand> QVLDriveMountViewModel::actionType() const
{
    const auto failure = error();
    if (!failure)
        return Command::Mount;

    switch (remedyForError(*failure)) {
    case Remedy::retry: return Command::Mount;
    case Remedy::repair:
    case Remedy::format: return Command::Format;
    case Remedy::readAboutDeepRecovery: return std::nullopt;
    case Remedy::none: break;
    }
    return m_failedCommand;
}

void QVLDriveMountViewModel::firstButtonPressed()
{
    if (completed())
        complete(kContinue);
    else if (failed())
        complete(kFailed);
    else if (needsTapeFromLibrary())
        complete(kShowLibrary);
    else
        requestCommand(*actionType());
}

void QVLDriveMountViewModel::secondButtonPressed()
{
    if (completed())
        requestCommand(Command::Unmount);
    else
        cancel();
}

void QVLDriveMountViewModel::requestCommand(Command command)
{
    m_awaitsCompletion = true;
    resetErrors();
    setInProgress(true);
    setProgress(Progress::waiting);
    showPrompt();
    setViewTitle(localizedTitleForState(activeDriveStateForCommand(command)));
    m_commandBlock({{kQVTLTOLTFSCommandTypeKey, static_cast<int>(command)}});
}

bool QVLDriveMountViewModel::needsTapeFromLibrary() const
{
    return drive()->isInLibrary() && !traitsOfDriveState(m_driveState).tape;
}

// The sheet's states

void QVLDriveMountViewModel::updateToInitialState()
{
    resetErrors();
    resetProgress();
    setInProgress(isWaiting());
    showPrompt();
}

void QVLDriveMountViewModel::showPrompt()
{
    if (!drive()->isInLibrary()) {
        setViewTitle(tr("Insert next tape"));
        setViewDescription(
            progressText(tr("Insert another tape to continue spanning this archive.")));
    } else if (needsTapeFromLibrary()) {
        setViewTitle(tr("Move next tape"));
        setViewDescription(
            progressText(tr("Move another tape in the Library to continue spanning.")));
    } else {
        setViewTitle(tr("Mount next tape"));
        setViewDescription(progressText(tr("Mount the next tape to continue spanning.")));
    }
    setFirstButtonTitle(needsTapeFromLibrary() ? tr("Library") : tr("Mount"));
    setSecondButtonTitle(tr("Stop..."));
}

QString QVLDriveMountViewModel::progressText(const QString& request) const
{
    const QVLTransferSize& size = m_sourceFolder->transferSize();
    const std::uint64_t total = size.bytesOnSource();
    const std::uint64_t done = size.processedByteCountInTransfer();
    const bool isKnown = total != kUnknownSize;
    const std::uint64_t left = isKnown ? total - std::min(done, total) : kUnknownSize;
    const std::uint64_t percentage = size.completedProgressPercentageInTransfer();

    const auto space = QVIDiskSpaceToStringValueTransformer::transformedValue;
    return tr("%1 (%2) done, %3 left. %4")
        .arg(space(done), QString::number(percentage == kUnknownSize ? 0 : percentage) + '%',
             space(left), request);
}

void QVLDriveMountViewModel::updateToCompletedState()
{
    resetErrors();
    m_eventProgressStep = 0;
    setInProgress(false);
    setProgress(Progress::completed);
    setViewTitle(tr("Tape mounted"));
    setViewDescription(tr("Continue Spanning with %1?").arg(drive()->name()));
    setFirstButtonTitle(tr("Continue"));
    setSecondButtonTitle(tr("Eject"));
}

void QVLDriveMountViewModel::updateToFailedStateWithError(const Error& newError, Command command)
{
    addError(newError);
    m_failedCommand = command;
    setInProgress(false);
    resetProgress();

    const Error shown = *error();
    setViewTitle(shown.description);
    setViewDescription((shown.reason + '\n' + shown.suggestion).trimmed());
    setSecondButtonTitle(tr("Stop..."));
    switch (remedyForError(shown)) {
    case Remedy::none: return setFirstButtonTitle(tr("Retry"));
    // No repair runs here, and a button that erases must not be called one.
    case Remedy::repair: return setFirstButtonTitle(tr("Format..."));
    default: return setFirstButtonTitle(shown.options.value(1));
    }
}

void QVLDriveMountViewModel::resetProgress()
{
    m_unresolvedActions = {State::Indexing, State::Cataloging};
    m_eventProgressStep = 0;
    setProgress(Progress::idle);
}

void QVLDriveMountViewModel::setProgress(Progress progress)
{
    m_eventProgressState = progress;
    emit progressChanged();
}

void QVLDriveMountViewModel::setInProgress(bool isInProgress)
{
    m_isInProgress = isInProgress;
    m_secondButtonEnabled = !isInProgress || m_eventProgressState == Progress::idle
                            || m_eventProgressState == Progress::waiting;
    emit progressChanged();
}

QVLDriveMountViewModel::ProgressBarState QVLDriveMountViewModel::progressBarState() const
{
    switch (m_eventProgressState) {
    case Progress::waiting: return ProgressBarState::indeterminate;
    case Progress::running: return ProgressBarState::determinate;
    default: return ProgressBarState::hidden;
    }
}

} // namespace orvane
