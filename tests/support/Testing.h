#pragma once

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <ostream>

// What nearly every test needs.

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QVariant& value, std::ostream* out);

namespace orvane {

inline void PrintTo(const Error& error, std::ostream* out)
{
    *out << error.toString().toStdString();
}

} // namespace orvane

namespace orvane::test {

/// Serves the event loop until `condition` holds. The limit is real time, and generous because it
/// only ever matters to a failing test.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = 60s);

/// Runs blocking `work` on another thread while this one serves the event loop.
void runOffMainThread(const Work& work);

/// EXPECT_TRUE(succeeded(result)) prints the error when there is one.
template <typename T>
testing::AssertionResult succeeded(const Result<T>& result)
{
    if (result)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << result.error().toString().toStdString();
}

/// Keeps the payloads of one notification, from whichever thread they are posted.
template <typename Payload>
class NotificationSpy {
public:
    template <ObserverThread thread>
    explicit NotificationSpy(const Notification<Payload, thread>& notification)
        : m_token(NotificationCenter::defaultCenter().observe(
            notification, [this](const Payload& payload) {
                const std::scoped_lock lock(m_mutex);
                m_received.push_back(payload);
            }))
    {}

    std::vector<Payload> received() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_received;
    }
    std::size_t count() const { return received().size(); }

private:
    mutable std::mutex m_mutex;
    std::vector<Payload> m_received;
    NotificationCenter::Token m_token;
};

/// Keeps the lines that reach the console.
class LogSpy : public NotificationSpy<LogLine> {
public:
    LogSpy();

    QStringList lines() const;
    bool contains(const QString& text) const { return lines().join('\n').contains(text); }
};

/// Why FUSE cannot be used here, in the words of what was seen, or nothing when it can. A helper
/// that is missing while the package manager runs is waited for: it is being reinstalled, and is
/// not missing.
std::optional<std::string> fuseUnavailability();
bool isContinuousIntegration();

} // namespace orvane::test

/// Skips the test, loudly, when the machine lacks something; on CI that is a failure. ./check
/// counts such a skip as a failure unless it is allowed.
#define REQUIRE_FACILITY(isAvailable, name)                                                        \
    do {                                                                                           \
        if (isAvailable)                                                                           \
            break;                                                                                 \
        if (orvane::test::isContinuousIntegration())                                               \
            FAIL() << (name) << " is not available, and CI must have it";                          \
        GTEST_SKIP() << (name) << " is not available on this machine";                             \
    } while (false)

/// The same for an outside component that a user may well not have, such as the LTFS tools whose
/// source is not beside the checkout. ./check names these skips apart and does not fail for them,
/// except on CI.
#define REQUIRE_OPTIONAL_COMPONENT(isAvailable, name)                                              \
    do {                                                                                           \
        if (isAvailable)                                                                           \
            break;                                                                                 \
        if (orvane::test::isContinuousIntegration())                                               \
            FAIL() << (name) << " is not available, and CI must have it";                          \
        GTEST_SKIP() << "Optional component missing: " << (name);                                  \
    } while (false)

#define REQUIRE_FUSE()                                                                             \
    do {                                                                                           \
        const std::optional<std::string> fuseMissing = orvane::test::fuseUnavailability();         \
        REQUIRE_FACILITY(!fuseMissing, "FUSE (" + fuseMissing.value_or("") + ")");                 \
    } while (false)
