#pragma once

#include "app/urls/URLScheme.h"
#include "engine/record/QVLTransferState.h"
#include "tapekit/drives/QVTLTODrive.h"

// How both flows read a transfer request of app/urls/URLScheme.h. For the main thread.

namespace orvane {

class QVTLTODriveManager;

/// A request that has been matched with one drive.
struct QVLURLSchemeNotificationContext {
    QVTLTODrivePtr drive;
    std::vector<std::string> sources;
    std::string destinationString;
    QString tapeName;
    bool isFinderSender = false;
};

// These two report why, when they find nothing.

/// For the tape that the request names.
std::optional<QVLURLSchemeNotificationContext>
contextForURLSchemeNotification(const URLTransferRequest& request, QVLTransferType type,
                                const QVTLTODriveManager& driveManager);
std::vector<QVLURLSchemeNotificationContext>
contextsForAllAvailableTapesInArchiveNotification(const URLTransferRequest& request,
                                                  const QVTLTODriveManager& driveManager);

/// Whether the request asks for one tape by its name.
bool namesATape(const URLTransferRequest& request, QVLTransferType type);

/// The drives that the request would use now. It reports nothing.
std::vector<QVTLTODrivePtr> drivesForURLSchemeNotification(const URLTransferRequest& request,
                                                           QVLTransferType type,
                                                           const QVTLTODriveManager& driveManager);

/// Paths for a log line.
QString joinedPaths(const std::vector<std::string>& paths);

} // namespace orvane
