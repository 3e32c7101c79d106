#include "app/base/AppNotifications.h"

namespace orvane {

void postWarning(const Error& error)
{
    NotificationCenter::defaultCenter().post(QVLNotificationAppWarningOccurred, {.error = error});
}

void postActivityStatus(bool hasStarted)
{
    NotificationCenter::defaultCenter().post(QVLNotificationModelActivityStatusChanged,
                                             {.status = hasStarted});
}

void postActivityLock(bool isLocked)
{
    NotificationCenter::defaultCenter().post(QVLNotificationModelActivityStatusChanged,
                                             {.lock = isLocked});
}

} // namespace orvane
