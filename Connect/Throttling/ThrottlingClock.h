#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

/// The throttle's monotonic time and its one timer. Owned by the throttle.
class ThrottlingClock {
public:
    using Seconds = std::chrono::duration<double>;

    /// The program's clock, with a timer on a thread of its own.
    static std::unique_ptr<ThrottlingClock> standard();

    /// Drops the pending call and waits for a running one.
    virtual ~ThrottlingClock() = default;

    virtual Seconds now() const = 0;
    /// Replaces the pending call. Never runs `work` before returning.
    virtual void callAfter(Seconds delay, std::function<void()> work) = 0;
};

} // namespace orvane
