#include "app/flows/QVLURLSchemeNotificationContext.h"

#include "app/urls/QVLURLSchemeErrorReporter.h"
#include "app/urls/URLComponents.h"
#include "app/urls/URLScheme.h"
#include "engine/record/QVITransferInfo.h"
#include "platform/Text.h"
#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {

namespace {

using Context = QVLURLSchemeNotificationContext;
using Reason = QVLURLSchemeFailureReason;

constexpr auto kArchive = QVLTransferType::Archive;

bool isFromFinder(const URLTransferRequest& request)
{
    return request.sender == Sender::finder;
}

QString requestedTapeName(const URLTransferRequest& request, QVLTransferType type)
{
    return type == kArchive ? request.destinationTape : request.sourceTape;
}

std::string destinationStringFromURLSchemeNotification(const URLTransferRequest& request,
                                                       QVLTransferType type)
{
    const QByteArray path =
        (type == kArchive ? request.destinationFolder : request.destinationPath).trimmed();
    std::string destination = expandingHome(path).toStdString();
    if (type == kArchive) {
        destination.erase(destination.find_last_not_of('/') + 1);
        destination.erase(0, destination.find_first_not_of('/'));
    }
    return destination;
}

QVTLTODrivePtr driveContainingTapeWithName(const QString& name,
                                           const QVTLTODriveManager& driveManager)
{
    for (const QVTLTODrivePtr& drive : driveManager.drives()) {
        if (!drive->volumeName().isEmpty() && drive->tapeName() == name)
            return drive;
    }
    return nullptr;
}

bool isInADriveUnmounted(const QString& name, const QVTLTODriveManager& driveManager)
{
    return std::ranges::any_of(driveManager.drives(), [&](const QVTLTODrivePtr& drive) {
        return drive->volumeName().isEmpty() && drive->containsTape() && drive->tapeName() == name;
    });
}

QString mountedTapeName(const QVTLTODriveManager& driveManager)
{
    for (const QVTLTODrivePtr& drive : driveManager.drives()) {
        if (!drive->volumeName().isEmpty())
            return drive->tapeName();
    }
    return {};
}

Context makeContext(const QVTLTODrivePtr& drive, const URLTransferRequest& request,
                    QVLTransferType type)
{
    std::vector<std::string> sources;
    for (const QByteArray& source : request.sources)
        sources.push_back(source.toStdString());
    return {drive, std::move(sources), destinationStringFromURLSchemeNotification(request, type),
            drive->tapeName(), isFromFinder(request)};
}

} // namespace

std::optional<Context> contextForURLSchemeNotification(const URLTransferRequest& request,
                                                       QVLTransferType type,
                                                       const QVTLTODriveManager& driveManager)
{
    const auto refuse = [&](Reason reason, const auto&... details) {
        QVLURLSchemeErrorReporter::reportURLSchemeFailureForType(type, reason,
                                                                 isFromFinder(request), details...);
        return std::nullopt;
    };

    const bool needsDestination = type != kArchive && !isFromFinder(request);
    if (needsDestination && destinationStringFromURLSchemeNotification(request, type).empty())
        return refuse(Reason::noDestination);
    if (driveManager.drives().empty())
        return refuse(Reason::noDrives);

    const QString tapeName = requestedTapeName(request, type);
    const QVTLTODrivePtr drive = driveContainingTapeWithName(tapeName, driveManager);
    if (!drive && isInADriveUnmounted(tapeName, driveManager))
        return refuse(Reason::tapeInDriveNotMounted, tapeName);
    if (const QString mounted = mountedTapeName(driveManager); !drive && mounted.isEmpty())
        return refuse(Reason::tapeNotMounted, tapeName);
    if (!drive)
        return refuse(Reason::incorrectTapeMounted, mountedTapeName(driveManager), tapeName);
    if (const int heldBy = drive->driveTransferType();
        heldBy != 0 && heldBy != driveTransferTypeFor(type))
        return refuse(Reason::driveBusy);
    return makeContext(drive, request, type);
}

std::vector<Context>
contextsForAllAvailableTapesInArchiveNotification(const URLTransferRequest& request,
                                                  const QVTLTODriveManager& driveManager)
{
    const auto drives = drivesForURLSchemeNotification(request, kArchive, driveManager);
    if (drives.empty()) {
        QVLURLSchemeErrorReporter::reportURLSchemeFailureForType(
            kArchive, Reason::noCandidateDrives, isFromFinder(request));
        return {};
    }

    std::vector<Context> contexts;
    contexts.reserve(drives.size());
    for (const QVTLTODrivePtr& drive : drives)
        contexts.push_back(makeContext(drive, request, kArchive));
    return contexts;
}

bool namesATape(const URLTransferRequest& request, QVLTransferType type)
{
    return !requestedTapeName(request, type).isEmpty();
}

std::vector<QVTLTODrivePtr> drivesForURLSchemeNotification(const URLTransferRequest& request,
                                                           QVLTransferType type,
                                                           const QVTLTODriveManager& driveManager)
{
    const QString tapeName = requestedTapeName(request, type);
    if (type == kArchive && tapeName.isEmpty())
        return driveManager.candidateDrivesForTransferType(driveTransferTypeFor(type));
    if (const QVTLTODrivePtr drive = driveContainingTapeWithName(tapeName, driveManager))
        return {drive};
    return {};
}

QString joinedPaths(const std::vector<std::string>& paths)
{
    QStringList texts;
    std::ranges::transform(paths, std::back_inserter(texts), toQString);
    return texts.join(", ");
}

} // namespace orvane
