#include "engine/record/QVLRateLimiter.h"

#include <utility>

namespace orvane {

namespace {

constexpr double kSmallestShare = 0.00001;
constexpr auto kShortestInterval = 1s;

} // namespace

void QVLRateLimiter::startWithTotalCount(std::uint64_t total)
{
    m_lastUpdate = Clock::now();
    m_totalCount = total;
    m_intermediateCount = 0;
}

std::uint64_t QVLRateLimiter::rateLimitedCountFromUpdate(std::uint64_t count)
{
    if (m_totalCount == 0)
        return count;

    m_intermediateCount += count;
    m_count += count;
    if (m_intermediateCount < m_totalCount) {
        const auto now = Clock::now();
        const double share = static_cast<double>(m_count) / static_cast<double>(m_totalCount);
        if (share < kSmallestShare || now - m_lastUpdate < kShortestInterval)
            return 0;
        m_lastUpdate = now;
    }
    return std::exchange(m_count, 0);
}

} // namespace orvane
