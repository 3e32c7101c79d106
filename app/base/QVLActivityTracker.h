#pragma once

#include "engine/record/EngineNotifications.h"

#include <QObject>

namespace orvane {

/// Counts the work that forbids quitting, and follows the lock that forbids switching tabs, from
/// the notifications that it sees during its life. It lives on the main thread.
class QVLActivityTracker : public QObject {
    Q_OBJECT

public:
    QVLActivityTracker();

    std::uint64_t activeProcesses() const { return m_activeProcesses; }
    bool isActivityLocked() const { return m_isActivityLocked; }

signals:
    void activeProcessesChanged(std::uint64_t count);
    void activityLockChanged(bool isLocked);

private:
    void activityStatusChanged(const ActivityStatusChange& change);

    std::uint64_t m_activeProcesses = 0;
    bool m_isActivityLocked = false;
    NotificationCenter::Token m_observer;
};

} // namespace orvane
