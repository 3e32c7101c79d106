#pragma once

#include "platform/Clock.h"
#include "platform/Error.h"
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
class NotificationSpy {
public:
    explicit NotificationSpy(const QString& name);

    std::vector<QVariantMap> received() const;
    std::size_t count() const { return received().size(); }

private:
    mutable std::mutex m_mutex;
    std::vector<QVariantMap> m_received;
    NotificationCenter::Token m_token;
};

/// Keeps the lines that reach the console.
class LogSpy : public NotificationSpy {
public:
    LogSpy();

    QStringList lines() const;
    bool contains(const QString& text) const { return lines().join('\n').contains(text); }
};

bool isFuseAvailable();
bool isContinuousIntegration();

} // namespace orvane::test

/// Skips the test, loudly, when the machine lacks something; on CI that is a failure.
#define REQUIRE_FACILITY(isAvailable, name)                                                        \
    do {                                                                                           \
        if (isAvailable)                                                                           \
            break;                                                                                 \
        if (orvane::test::isContinuousIntegration())                                               \
            FAIL() << (name) << " is not available, and CI must have it";                          \
        GTEST_SKIP() << (name) << " is not available on this machine";                             \
    } while (false)

#define REQUIRE_FUSE() REQUIRE_FACILITY(orvane::test::isFuseAvailable(), "FUSE")
