#include "Connect/Throttling/ThrottlingClock.h"

#include "platform/SerialQueue.h"

namespace orvane {
namespace {

class StandardClock final : public ThrottlingClock {
public:
    ~StandardClock() override
    {
        m_queue.sync([this] {
            m_isStopped = true;
            m_pending.cancel();
        });
    }

    Seconds now() const override { return Clock::now().time_since_epoch(); }

    void callAfter(Seconds delay, Work work) override
    {
        // Cancelling waits for work that is running, and that work may want the caller's lock. So
        // the pending call is only ever replaced on the queue itself.
        const auto due = Clock::now() + std::chrono::ceil<Clock::Duration>(delay);
        m_queue.async([this, due, work = std::move(work)] { replacePending(due, work); });
    }

private:
    void replacePending(Clock::TimePoint due, const Work& work)
    {
        m_pending.cancel();
        if (m_isStopped)
            return;
        if (const Clock::Duration delay = due - Clock::now(); delay > Clock::Duration::zero())
            m_pending = m_queue.asyncAfter(delay, work);
        else
            work();
    }

    bool m_isStopped = false;
    DelayedWork m_pending;
    SerialQueue m_queue{"Throttling"};
};

} // namespace

std::unique_ptr<ThrottlingClock> ThrottlingClock::standard()
{
    return std::make_unique<StandardClock>();
}

} // namespace orvane
