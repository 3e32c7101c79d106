// Archives that are asked for by URL.

#include "app/base/AppNotifications.h"
#include "app/drives/QVLDriveCollectionViewItemViewModel.h"
#include "app/flows/QVLArchiveFlowViewModel.h"
#include "app/flows/QVLURLSchemeNotificationContext.h"
#include "app/urls/QVLURLSchemeErrorReporter.h"
#include "app/urls/URLComponents.h"
#include "app/urls/URLScheme.h"
#include "engine/record/QVLDiskFolder.h"
#include "engine/record/QVLDriveFolder.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace orvane {

namespace {

using Context = QVLURLSchemeNotificationContext;

std::vector<Context> archiveContexts(const URLTransferRequest& request,
                                     const QVTLTODriveManager& driveManager)
{
    if (request.destinationTape.isEmpty())
        return contextsForAllAvailableTapesInArchiveNotification(request, driveManager);
    if (auto context = contextForURLSchemeNotification(request, QVLType::Archive, driveManager))
        return {std::move(*context)};
    return {};
}

/// Names those that are missing, or refuses the request when all are.
QVLFolder::Paths sourcePathsFoundInContext(const Context& context)
{
    QVLFolder::Paths found;
    QVLFolder::Paths missing;
    for (const std::string& given : context.sources) {
        const std::string source = expandingHome(QByteArray::fromStdString(given)).toStdString();
        (itemExists(source) ? found : missing).push_back(source);
    }

    if (found.empty()) {
        QVLURLSchemeErrorReporter::reportURLSchemeFailureForType(
            QVLType::Archive, QVLURLSchemeFailureReason::sourcesNotFoundOnDisk,
            context.isFinderSender);
        return {};
    }
    for (const std::string& source : missing)
        logURLSchemeMessage("Skipping a source that is not on disk: " + toQString(source));
    return found;
}

} // namespace

void QVLArchiveFlowViewModel::archiveWithURLSchemeActivity(const URLTransferRequest& request)
{
    const auto contexts = archiveContexts(request, drivesViewModel().driveManager());
    if (contexts.empty())
        return;
    const QVLFolder::Paths paths = sourcePathsFoundInContext(contexts.front());
    if (paths.empty())
        return;

    const auto source = QVLDiskFolder::withPaths(paths);
    for (const Context& context : contexts) {
        const auto tape = std::make_shared<QVLDriveFolder>(
            context.drive, QVLDriveCollectionViewItemViewModel::iconForDrive(*context.drive));
        const std::string& folder = context.destinationString;
        tape->replaceRootFileItemSelectionWithNewPath(folder);
        sendLogMessage(QString("Archive from: %1 to tape %2%3")
                           .arg(joinedPaths(paths), context.tapeName,
                                toQString(folder.empty() ? folder : '/' + folder)));
        transfersViewModel().generateTransferForSourceFolder(source->copy(), tape);
        drivesViewModel().restoreChosenContent(context.drive);
    }

    if (!contexts.front().isFinderSender) {
        NotificationCenter::defaultCenter().post(kQVLNotificationSwitchToArchiveTab);
        emit stepRequested(FlowStep::transfers);
    }
}

} // namespace orvane
