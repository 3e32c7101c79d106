#pragma once

#include "simulator/model/MediumControls.h"

#include <fuse_lowlevel.h>

#include <deque>
#include <functional>

namespace orvane::sim {

/// Holds back the answers to reads and writes under a speed limit or a pause. Everything else is
/// answered meanwhile, as it is on a real mount while the tape moves.
class Pacer {
public:
    explicit Pacer(const MediumControls& controls)
        : m_controls(controls)
    {}

    bool isHoldingBack() const { return m_controls.paused || m_controls.bytesPerSecond > 0; }
    void holdBack(fuse_req_t request, qint64 bytes, std::function<void()> reply);

    /// Sends the answers that are due, and says how soon to ask again.
    std::chrono::milliseconds sendDue();
    void sendAll();

private:
    using Time = std::chrono::steady_clock::time_point;

    struct Answer {
        fuse_req_t request;
        Time due;
        std::function<void()> reply;
    };

    const MediumControls& m_controls;
    std::deque<Answer> m_answers;
    Time m_busyUntil;
};

} // namespace orvane::sim
