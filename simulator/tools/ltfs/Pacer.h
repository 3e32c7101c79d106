#pragma once

#include "simulator/model/MediumControls.h"

#include <fuse_lowlevel.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace orvane::sim {

/// Holds back the answers to reads and writes under a speed limit or a pause. Everything else is
/// answered meanwhile, as it is on a real mount while the tape moves.
class Pacer {
public:
    explicit Pacer(const MediumControls& controls)
        : m_controls(controls)
    {}

    using Time = std::chrono::steady_clock::time_point;

    bool isHoldingBack() const { return m_controls.paused || m_controls.bytesPerSecond > 0; }
    enum class Direction { read, write };

    /// Queues the answer to a request that moves that many bytes, and says when the drive itself
    /// will have moved them.
    Time holdBack(fuse_req_t request, qint64 bytes, Direction direction,
                  std::function<void()> reply);

    /// Sends the answers that are due, and says how soon to ask again.
    std::chrono::milliseconds sendDue();
    void sendAll();

private:
    struct Answer {
        fuse_req_t request;
        Time due;
        std::function<void()> reply;
    };

    const MediumControls& m_controls;
    std::deque<Answer> m_answers;
    Time m_movedUntil; ///< When the drive has read or written all that it was asked to.
    std::optional<Direction> m_lastDirection;
};

} // namespace orvane::sim
