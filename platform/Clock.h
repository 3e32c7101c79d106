#pragma once

#include "platform/Lifetime.h"

#include <chrono>
#include <functional>
#include <stop_token>

namespace orvane {

using namespace std::chrono_literals;

using Work = std::function<void()>;

/// Work that waits for its time. It is cancelled when this handle is destroyed or assigned to.
class [[nodiscard]] DelayedWork {
public:
    DelayedWork() = default;

    /// Once this returns neither the work nor its hand-over to `dispatch` will start, and neither
    /// is running on another thread.
    void cancel() { *this = {}; }

private:
    friend class Clock;
    std::unique_ptr<Lifetime> m_lifetime;
    std::shared_ptr<Work> m_whenDue;
};

/// The one monotonic clock behind every delay, retry and time-out. Tests stop it, step it or let it
/// run fast, so that none of them has to sleep. Usable from any thread.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::steady_clock::time_point;

    static TimePoint now();

    /// Blocks this thread. Returns false when `stop` ended the wait early.
    static bool sleepFor(Duration duration, const std::stop_token& stop = {});

    /// After `delay`, hands `work` to `dispatch`, which must only queue it somewhere: cancelling
    /// waits for a dispatch under way.
    /// Most callers want runOnMainAfter() or SerialQueue::asyncAfter().
    static DelayedWork schedule(Duration delay, std::function<void(Work)> dispatch, Work work);

    /// 1 is real time, 0 stands still, 20 makes a second pass in 50 ms.
    static void setRate(double rate);

    /// Jumps ahead; all work that is due by then has been dispatched when this returns.
    static void advance(Duration duration);
};

} // namespace orvane
