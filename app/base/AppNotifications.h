#pragma once

#include "engine/record/EngineNotifications.h"
#include "platform/Error.h"

#include <QByteArrayList>

// What the windows of the application tell each other.

namespace orvane {

/// The quit has begun.
inline const MainThreadNotification<> QVLNotificationAppTerminating{
    QStringLiteral("QVLNotificationAppTerminating")};

/// What the drive panel shows.
struct DrivesContent {
    bool containsDrives = false;
    QByteArrayList visibleDriveIDs;
};

/// The set of drives has changed.
inline const MainThreadNotification<DrivesContent> QVLNotificationDrivesContentChanged{
    QStringLiteral("QVLNotificationDrivesContentChanged")};

/// The error that the support window is opened about.
struct SupportTopic {
    int errorCode = 0;
    Error error;
};

inline const MainThreadNotification<SupportTopic> QVLNotificationShowSupportVC{
    QStringLiteral("QVLNotificationShowSupportVC")};

struct PrerequisiteChecksResult {
    bool success = false;
};

/// The preflight screen is done.
inline const MainThreadNotification<PrerequisiteChecksResult> QVLNotificationPrerequisiteChecks{
    QStringLiteral("QVLNotificationPrerequisiteChecks")};

inline const MainThreadNotification<> kQVLNotificationSwitchToArchiveTab{
    QStringLiteral("kQVLNotificationSwitchToArchiveTab")};
inline const MainThreadNotification<> kQVLNotificationSwitchToRetrieveTab{
    QStringLiteral("kQVLNotificationSwitchToRetrieveTab")};

// These post from any thread.

/// Shows the error as an alert of the main window.
void postWarning(const Error& error);

/// Work that forbids quitting has started, or ended. Pair each start with one end.
void postActivityStatus(bool hasStarted);

/// While the lock is on, the tabs are hidden.
void postActivityLock(bool isLocked);

} // namespace orvane
