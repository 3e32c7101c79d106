#pragma once

#include "engine/record/EngineNotifications.h"
#include "platform/Error.h"

// What the windows of the application tell each other. All are posted on the main thread.

namespace orvane {

/// The quit has begun.
inline const QString QVLNotificationAppTerminating =
    QStringLiteral("QVLNotificationAppTerminating");

/// The set of drives has changed; with a bool, and a QByteArrayList of the drives' GUIDs.
inline const QString QVLNotificationDrivesContentChanged =
    QStringLiteral("QVLNotificationDrivesContentChanged");
inline const QString QVLDriveManagerContainsDrives =
    QStringLiteral("QVLDriveManagerContainsDrives");
inline const QString QVLDriveManagerVisibleDriveIDs =
    QStringLiteral("QVLDriveManagerVisibleDriveIDs");

/// Opens the support window about an error; with its code, and the Error.
inline const QString QVLNotificationShowSupportVC = QStringLiteral("QVLNotificationShowSupportVC");
inline const QString kSupportErrorCodeKey = QStringLiteral("ErrorCode");
inline const QString kSupportErrorKey = QStringLiteral("Error");

/// The preflight screen is done; with a bool.
inline const QString QVLNotificationPrerequisiteChecks =
    QStringLiteral("QVLNotificationPrerequisiteChecks");
inline const QString kPrerequisiteChecksSuccessKey = QStringLiteral("success");

inline const QString kQVLNotificationSwitchToArchiveTab =
    QStringLiteral("kQVLNotificationSwitchToArchiveTab");
inline const QString kQVLNotificationSwitchToRetrieveTab =
    QStringLiteral("kQVLNotificationSwitchToRetrieveTab");

// These post from any thread.

/// Shows the error as an alert of the main window.
void postWarning(const Error& error);

/// Work that forbids quitting has started, or ended. Pair each start with one end.
void postActivityStatus(bool hasStarted);

/// While the lock is on, the tabs are hidden.
void postActivityLock(bool isLocked);

} // namespace orvane
