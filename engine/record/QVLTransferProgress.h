#pragma once

#include "engine/record/QVIMovingAverageDouble.h"
#include "platform/Clock.h"

#include <cstdint>
#include <mutex>

namespace orvane {

/// Turns the bytes of the copy and the verification into a speed and a remaining time. The record
/// owns it; any thread may use it. QVLTransferController::progressChanged() says when to look.
class QVLTransferProgress {
public:
    /// The verification counts the tape's side only, so both tracks expect `total` bytes.
    void startTrackingProgressWithTotalUnitCount(std::uint64_t total, bool shouldTrackVerify);
    void updateCopyProgressWithChunkSize(std::uint64_t bytes) { updateProcess(m_trackCopy, bytes); }
    void updateVerifyProgressWithChunkSize(std::uint64_t bytes)
    {
        updateProcess(m_trackVerify, bytes);
    }

    /// True once the running track has a speed, so the reverse of what the name suggests.
    bool isCalculatingProgress() const;
    double speed() const;         ///< Bytes per second; 0 until the first measurement.
    double timeRemaining() const; ///< Seconds, for both tracks together.

    std::uint64_t total() const;
    std::uint64_t current() const;
    std::uint64_t totalCopyUnitCount() const;

private:
    struct TrackProcess {
        bool isTracking = false;
        std::uint64_t total = 0;
        std::uint64_t current = 0;
        std::uint64_t previous = 0; ///< `current` at the last measurement.
    };

    static constexpr std::size_t kAveragedMeasurements = 10;

    void updateProcess(TrackProcess& track, std::uint64_t bytes);
    void measure(TrackProcess& track, std::chrono::duration<double> elapsed);

    mutable std::mutex m_mutex;
    bool m_isCalculatingProgress = false;
    double m_speed = 0;
    double m_timeRemaining = 0;
    Clock::TimePoint m_lastDate;
    QVIMovingAverageDouble m_speeds{kAveragedMeasurements};
    TrackProcess m_trackCopy;
    TrackProcess m_trackVerify;
};

} // namespace orvane
