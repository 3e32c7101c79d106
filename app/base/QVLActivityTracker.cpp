#include "app/base/QVLActivityTracker.h"

#include "engine/record/EngineNotifications.h"

namespace orvane {

QVLActivityTracker::QVLActivityTracker()
    : m_observer(NotificationCenter::defaultCenter().observe(
        QVLNotificationModelActivityStatusChanged,
        std::bind_front(&QVLActivityTracker::activityStatusChanged, this)))
{}

void QVLActivityTracker::activityStatusChanged(const QVariantMap& userInfo)
{
    if (const QVariant lock = userInfo[QVLNotificationModelActivityStatusLock]; lock.isValid()) {
        if (std::exchange(m_isActivityLocked, lock.toBool()) != lock.toBool())
            emit activityLockChanged(m_isActivityLocked);
    }

    const QVariant hasStarted = userInfo[QVLNotificationModelActivityStatus];
    if (!hasStarted.isValid() || (!hasStarted.toBool() && m_activeProcesses == 0))
        return;
    emit activeProcessesChanged(hasStarted.toBool() ? ++m_activeProcesses : --m_activeProcesses);
}

} // namespace orvane
