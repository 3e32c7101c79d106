// Retrieves that are asked for by URL.

#include "app/base/AppNotifications.h"
#include "app/drives/QVLDriveCollectionViewItemViewModel.h"
#include "app/flows/QVLRetrieveFlowViewModel.h"
#include "app/flows/QVLURLSchemeNotificationContext.h"
#include "app/urls/QVLURLSchemeErrorReporter.h"
#include "app/urls/URLScheme.h"
#include "engine/record/QVLDiskFolder.h"
#include "engine/record/QVLDriveFolder.h"
#include "platform/Text.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

namespace orvane {

namespace {

using Context = QVLURLSchemeNotificationContext;
using Reason = QVLURLSchemeFailureReason;

void refuse(const Context& context, Reason reason, const QString& detail)
{
    QVLURLSchemeErrorReporter::reportURLSchemeFailureForType(QVLType::Retrieve, reason,
                                                             context.isFinderSender, detail);
}

bool selectEntireTape(QVLDriveFolder& tape)
{
    if (!tape.updateSelectionFromURLSchemeWithPath(tape.path()))
        return false;
    sendLogMessage("Set source selection to entire tape");
    return true;
}

bool selectSources(QVLDriveFolder& tape, const Context& context)
{
    const auto [found, missing] = tape.updateSelectionFromURLSchemeWithPaths(context.sources);
    if (found.empty())
        return false;
    for (const std::string& source : missing)
        logURLSchemeMessage(QString("Skipping a source that is not on tape %1: %2")
                                .arg(context.tapeName, toQString(source)));
    sendLogMessage("Set source selection to: " + joinedPaths(found));
    return true;
}

/// The tape with only what was asked for selected; null when none of that is on it.
std::shared_ptr<QVLDriveFolder> selectedTapeFolder(const Context& context)
{
    const auto root = context.drive->rootFileItem();
    if (!root)
        return nullptr;

    root->deselect();
    auto tape = std::make_shared<QVLDriveFolder>(
        context.drive, QVLDriveCollectionViewItemViewModel::iconForDrive(*context.drive));
    const bool isFound =
        context.sources.empty() ? selectEntireTape(*tape) : selectSources(*tape, context);
    context.drive->contentSelectionChanged();
    return isFound ? tape : nullptr;
}

} // namespace

void QVLRetrieveFlowViewModel::retrieveWithURLSchemeActivity(const URLTransferRequest& request)
{
    const auto context = contextForURLSchemeNotification(request, QVLType::Retrieve,
                                                         drivesViewModel().driveManager());
    if (!context)
        return;

    // From a file manager, the user goes on to pick the destination.
    const auto destination =
        context->isFinderSender ? nullptr : QVLDiskFolder::withPath(context->destinationString);
    if (!context->isFinderSender && !destination)
        return refuse(*context, Reason::invalidDestinationPath,
                      toQString(context->destinationString));

    if (const auto source = selectedTapeFolder(*context))
        return finalizeRetrieveForSourceFolder(source, destination);

    drivesViewModel().restoreChosenContent(context->drive);
    refuse(*context, Reason::selectionNotFoundOnTape, context->tapeName);
}

void QVLRetrieveFlowViewModel::finalizeRetrieveForSourceFolder(
    const std::shared_ptr<QVLDriveFolder>& source, const std::shared_ptr<QVLFolder>& destination)
{
    if (destination)
        transfersViewModel().generateTransferForSourceFolder(source, destination);

    // The archive flow starts over when it is left, which clears the ticks of a tape it had picked.
    NotificationCenter::defaultCenter().post(kQVLNotificationSwitchToRetrieveTab);
    for (const std::string& path : source->selectedPaths())
        source->rootFileItem().updateSelectionWithPath(path);

    drivesViewModel().selectDrive(source->drive());
    emit stepRequested(destination ? FlowStep::transfers : FlowStep::destination);
}

} // namespace orvane
