#pragma once

#include <QDBusPendingCall>
#include <QString>

namespace orvane {

/// Keeps the computer from idle sleep (through logind) and the screen from blanking (through the
/// screen saver) for as long as it lives. It never waits for the bus, and is quiet without one.
class SleepInhibitor {
public:
    explicit SleepInhibitor(const QString& reason);
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;
    ~SleepInhibitor();

private:
    QDBusPendingCall m_systemSleepAssertion;  ///< Its answer is a descriptor, which is the lock.
    QDBusPendingCall m_displaySleepAssertion; ///< Its answer is a cookie to hand back.
};

} // namespace orvane
