#include "engine/record/QVLTransferProgress.h"

namespace orvane {

namespace {

constexpr auto kMeasuringInterval = 20s;
constexpr double kLowestSpeed = 0.0001;

} // namespace

void QVLTransferProgress::startTrackingProgressWithTotalUnitCount(std::uint64_t total,
                                                                  bool shouldTrackVerify)
{
    const std::scoped_lock lock(m_mutex);
    m_trackCopy.total = total;
    m_trackVerify.total = shouldTrackVerify ? total : 0;
}

bool QVLTransferProgress::isCalculatingProgress() const
{
    const std::scoped_lock lock(m_mutex);
    return m_isCalculatingProgress;
}

double QVLTransferProgress::speed() const
{
    const std::scoped_lock lock(m_mutex);
    return m_speed;
}

double QVLTransferProgress::timeRemaining() const
{
    const std::scoped_lock lock(m_mutex);
    return m_timeRemaining;
}

std::uint64_t QVLTransferProgress::total() const
{
    const std::scoped_lock lock(m_mutex);
    return m_trackCopy.total + m_trackVerify.total;
}

std::uint64_t QVLTransferProgress::current() const
{
    const std::scoped_lock lock(m_mutex);
    return m_trackCopy.current + m_trackVerify.current;
}

std::uint64_t QVLTransferProgress::totalCopyUnitCount() const
{
    const std::scoped_lock lock(m_mutex);
    return m_trackCopy.total;
}

void QVLTransferProgress::updateProcess(TrackProcess& track, std::uint64_t bytes)
{
    const auto now = Clock::now();
    const std::scoped_lock lock(m_mutex);
    if (track.total == 0)
        return;
    if (!track.isTracking) {
        track.isTracking = true;
        m_isCalculatingProgress = false;
        m_lastDate = now;
    }
    track.current += bytes;
    if (now - m_lastDate < kMeasuringInterval)
        return;
    measure(track, now - m_lastDate);
    m_lastDate = now;
}

void QVLTransferProgress::measure(TrackProcess& track, std::chrono::duration<double> elapsed)
{
    m_speeds.appendValue(static_cast<double>(track.current - track.previous) / elapsed.count());
    track.previous = track.current;
    m_speed = std::max(m_speeds.averageValue(), kLowestSpeed);
    m_isCalculatingProgress = true;

    const auto total = m_trackCopy.total + m_trackVerify.total;
    const auto done = std::min(total, m_trackCopy.current + m_trackVerify.current);
    m_timeRemaining = static_cast<double>(total - done) / m_speed;
}

} // namespace orvane
