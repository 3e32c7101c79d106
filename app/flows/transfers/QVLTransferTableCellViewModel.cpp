#include "app/flows/transfers/QVLTransferTableCellViewModel.h"

#include "app/base/AppNotifications.h"
#include "app/base/SelectionImage.h"
#include "app/flows/transfers/TransferRowStates.h"
#include "engine/QVLTransferController.h"
#include "engine/record/QVITransferInfo.h"
#include "engine/record/SpannedArchive.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Queues.h"
#include "platform/ValueTransformers.h"
#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {
using State = QVLTransferState;

namespace {

constexpr auto kEllipsisPeriod = 666'666'666ns;
constexpr int kMostDots = 3;

bool isMovingData(State state)
{
    return state == State::Copying || state == State::Verifying;
}

} // namespace

QVLTransferTableCellViewModel::QVLTransferTableCellViewModel(
    std::shared_ptr<QVLTransferController> controller)
    : m_transferController(std::move(controller))
{
    const QVLTransferController* transfer = m_transferController.get();
    connect(transfer, &QVLTransferController::stateChanged, this,
            &QVLTransferTableCellViewModel::enterState);
    connect(transfer, &QVLTransferController::detailChanged, this,
            &QVLTransferTableCellViewModel::stateChanged);
    connect(transfer, &QVLTransferController::progressChanged, this,
            &QVLTransferTableCellViewModel::progressChanged);
    enterState(transfer->state());
}

QIcon QVLTransferTableCellViewModel::image() const
{
    return imageOfSelection(m_transferController->sourceIcon());
}

QString QVLTransferTableCellViewModel::sourceString() const
{
    return m_transferController->sourceRootDescription();
}

QString QVLTransferTableCellViewModel::destinationString() const
{
    return m_transferController->destinationName();
}

QString QVLTransferTableCellViewModel::pathString() const
{
    return m_transferController->prettyDestinationFolderName();
}

QString QVLTransferTableCellViewModel::subString() const
{
    if (auto line = spanningLine())
        return *std::move(line);
    return stringForState(m_transferController->state(), m_transferController->detail(),
                          QString(m_ellipsisDotCount, '.'));
}

/// A part that completed is not the archive: only the last part tells whether every item has a
/// tape, and the user may still stop before it.
std::optional<QString> QVLTransferTableCellViewModel::spanningLine() const
{
    const QVLTransferController& transfer = *m_transferController;
    const auto& part = transfer.spanningPart();
    const State state = transfer.state();
    if (!part || (state != State::Success && state != State::Warnings))
        return std::nullopt;

    using enum SpannedArchive::Outcome;
    const QString number = QString::number(part->number);
    const std::size_t partCount = part->archive->partCount();
    const QString parts = QString::number(partCount);
    const QString outcome = stringForState(state, transfer.detail());
    switch (part->archive->outcome()) {
    case Continuing:
        return (state == State::Warnings
                    ? tr("Completed part %1 with warnings – more on the next tape")
                    : tr("Completed part %1 – more on the next tape"))
            .arg(number);
    case Complete: return tr("%1 – part %2 of %3").arg(outcome, number, parts);
    case Incomplete: break;
    }
    const bool warned = state == State::Warnings;
    if (partCount > part->number) {
        return (warned ? tr("Part %1 of %2, with warnings – archive not complete")
                       : tr("Part %1 of %2 – archive not complete"))
            .arg(number, parts);
    }
    return (warned ? tr("Part %1, with warnings – archive not complete")
                   : tr("Part %1 – archive not complete"))
        .arg(number);
}

bool QVLTransferTableCellViewModel::isPartOfIncompleteArchive() const
{
    const auto& part = m_transferController->spanningPart();
    return part && part->archive->outcome() == SpannedArchive::Outcome::Incomplete;
}

QString QVLTransferTableCellViewModel::stringForState(State state, const QString& detail,
                                                      const QString& dots)
{
    return transferRowState(state).line(detail) + dots;
}

QVIProgressIndicator::Theme QVLTransferTableCellViewModel::progressTheme() const
{
    const TransferRowState& row = transferRowState(m_transferController->state());
    if (row.theme == QVIProgressIndicator::Theme::Success && isPartOfIncompleteArchive())
        return QVIProgressIndicator::Theme::Warning;
    return row.theme;
}

bool QVLTransferTableCellViewModel::hidesLogButton() const
{
    return !transferRowState(m_transferController->state()).showsLogButton;
}

bool QVLTransferTableCellViewModel::enablesCancelButton() const
{
    return transferRowState(m_transferController->state()).enablesCancelButton;
}

std::optional<QVLTransferTableCellViewModel::Progress>
QVLTransferTableCellViewModel::progress() const
{
    const QVLTransferController& transfer = *m_transferController;
    const std::uint64_t total = transfer.totalUnitCount();
    if (!m_hasProgress || total == 0)
        return std::nullopt;

    const std::uint64_t copied = transfer.copyCompletedUnitCount();
    const std::uint64_t verified = transfer.verifyCompletedUnitCount();
    const std::uint64_t moved = transfer.state() == State::Copying ? copied : verified;
    const auto percent = [total](std::uint64_t count) { return 100.0 * count / total; };
    return Progress{percent(verified), percent(copied),
                    isMovingData(transfer.state()) && moved < total};
}

QString QVLTransferTableCellViewModel::progressDescription() const
{
    const QVITransferInfo* info = m_transferController->transferInfo();
    if (!info || !isMovingData(m_transferController->state()))
        return {};
    const QVLTransferProgress& progress = info->transferProgress();
    if (!progress.isCalculatingProgress())
        return {};
    return QString("%1 (%2)").arg(
        QVITimeToStringValueTransformer::transformedValue(progress.timeRemaining()),
        QVITransferSpeedToStringValueTransformer::transformedValue(progress.speed()));
}

std::optional<Alert> QVLTransferTableCellViewModel::cancelConfirmation() const
{
    const State state = m_transferController->state();
    const QVITransferInfo* record = m_transferController->transferInfo();
    if (!isMovingData(state) || !record)
        return std::nullopt;
    const auto& drive = m_transferController->drive();
    const QString tape = drive ? drive->name() : m_transferController->destinationName();
    const bool isArchive = record->type() == QVLTransferType::Archive;
    const QString consequence =
        state == State::Copying
            ? (isArchive ? tr("It is being copied to the tape “%1”, and does not complete if you "
                              "cancel it now.")
                         : tr("It is being copied from the tape “%1”, and does not complete if you "
                              "cancel it now."))
            : (isArchive ? tr("Its copy on the tape “%1” is being verified, and does not complete "
                              "if you cancel it now.")
                         : tr("Its copy from the tape “%1” is being verified, and does not "
                              "complete if you cancel it now."));
    return Alert{
        .messageText =
            tr("Cancel the transfer of “%1”?").arg(m_transferController->sourceRootDescription()),
        .informativeText = consequence.arg(tape),
        .buttons = {tr("Continue"), tr("Cancel Transfer")},
        .cancelButton = 0,
    };
}

void QVLTransferTableCellViewModel::cancelPressed()
{
    const bool wasRunning = m_transferController->isRunning();
    if (!m_transferController->isFinished())
        m_transferController->cancel();
    if (!wasRunning)
        emit removeRequested();
}

void QVLTransferTableCellViewModel::showLogPressed() const
{
    const std::string& path = m_transferController->transferLogFilePath();
    if (itemExists(path))
        return desktop::reveal(path);
    postWarning(programError(QVLErrorCode::TransferLogMissing, tr("Transfer Log doesn't exist."),
                             tr("The log wasn't created, or it has been moved.")));
}

void QVLTransferTableCellViewModel::enterState(State state)
{
    m_hasProgress = m_hasProgress || isMovingData(state) || isFinalState(state);
    m_ellipsisDotCount = 0;
    // A step that is due keeps its time, so that quick changes of state do not hurry the dots.
    if (!QVLTransferStateShowsEllipsis(state))
        m_nextEllipsis.reset();
    else if (!m_nextEllipsis)
        scheduleEllipsis();
    // NOLINTNEXTLINE(readability-misleading-indentation): the check measures past `emit`.
    emit stateChanged();
    emit progressChanged();
}

void QVLTransferTableCellViewModel::scheduleEllipsis()
{
    m_nextEllipsis = runOnMainAfter(kEllipsisPeriod, [this] { updateEllipsis(); });
}

void QVLTransferTableCellViewModel::updateEllipsis()
{
    m_ellipsisDotCount = m_ellipsisDotCount == kMostDots ? 0 : m_ellipsisDotCount + 1;
    scheduleEllipsis();
    emit stateChanged();
}

} // namespace orvane
