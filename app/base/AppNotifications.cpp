#include "app/base/AppNotifications.h"

#include "platform/NotificationCenter.h"

namespace orvane {

void postWarning(const Error& error)
{
    NotificationCenter::defaultCenter().postOnMain(
        QVLNotificationAppWarningOccurred, {{QVLUserInfoErrorKey, QVariant::fromValue(error)}});
}

void postActivityStatus(bool hasStarted)
{
    NotificationCenter::defaultCenter().postOnMain(
        QVLNotificationModelActivityStatusChanged,
        {{QVLNotificationModelActivityStatus, hasStarted}});
}

void postActivityLock(bool isLocked)
{
    NotificationCenter::defaultCenter().postOnMain(
        QVLNotificationModelActivityStatusChanged,
        {{QVLNotificationModelActivityStatusLock, isLocked}});
}

} // namespace orvane
