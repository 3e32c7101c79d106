#pragma once

#include "platform/Clock.h"

#include <cstdint>

namespace orvane {

/// Holds a step's byte counts back and lets their sum through at most once a second. For one thread
/// at a time.
class QVLRateLimiter {
public:
    void startWithTotalCount(std::uint64_t total);

    /// What may be reported now; 0 while it is held back. Reaching the total lets everything go.
    std::uint64_t rateLimitedCountFromUpdate(std::uint64_t count);

private:
    Clock::TimePoint m_lastUpdate;
    std::uint64_t m_totalCount = 0;
    std::uint64_t m_intermediateCount = 0;
    std::uint64_t m_count = 0;
};

} // namespace orvane
