#include "app/base/QVLActivityTracker.h"

namespace orvane {

QVLActivityTracker::QVLActivityTracker()
    : m_observer(NotificationCenter::defaultCenter().observe(
        QVLNotificationModelActivityStatusChanged,
        std::bind_front(&QVLActivityTracker::activityStatusChanged, this)))
{}

void QVLActivityTracker::activityStatusChanged(const ActivityStatusChange& change)
{
    if (const auto lock = change.lock) {
        if (std::exchange(m_isActivityLocked, *lock) != *lock)
            emit activityLockChanged(m_isActivityLocked);
    }

    const auto hasStarted = change.status;
    if (!hasStarted || (!*hasStarted && m_activeProcesses == 0))
        return;
    emit activeProcessesChanged(*hasStarted ? ++m_activeProcesses : --m_activeProcesses);
}

} // namespace orvane
