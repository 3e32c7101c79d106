#include "platform/Clock.h"

#include "platform/OneShot.h"

#include <map>
#include <utility>

namespace orvane {

namespace {

using RealClock = std::chrono::steady_clock;

/// The clock's reading, and the thread that dispatches work when it falls due.
class Timeline {
public:
    static Timeline& instance()
    {
        static Timeline timeline;
        return timeline;
    }

    Clock::TimePoint now()
    {
        const std::scoped_lock lock(m_mutex);
        return reading();
    }

    void add(Clock::Duration delay, std::weak_ptr<Work> whenDue)
    {
        const std::scoped_lock lock(m_mutex);
        m_pending.emplace(reading() + std::min<Clock::Duration>(delay, kLongestDelay),
                          std::move(whenDue));
        wake();
    }

    void adjust(Clock::Duration jump, std::optional<double> rate)
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_origin = reading() + jump;
            m_realOrigin = RealClock::now();
            m_rate = rate.value_or(m_rate);
            wake();
        }
        dispatchDueWork();
    }

private:
    static constexpr std::chrono::years kLongestDelay{10};

    Clock::TimePoint reading() const
    {
        const auto elapsed = (RealClock::now() - m_realOrigin) * m_rate;
        return m_origin + std::chrono::duration_cast<Clock::Duration>(elapsed);
    }

    void wake()
    {
        m_hasChanged = true;
        m_changed.notify_one();
    }

    void dispatchDueWork()
    {
        const std::scoped_lock inOrder(m_dispatchMutex);
        std::unique_lock lock(m_mutex);
        while (!m_pending.empty() && m_pending.begin()->first <= reading()) {
            const auto due = m_pending.extract(m_pending.begin());
            lock.unlock();
            if (const auto whenDue = due.mapped().lock())
                (*whenDue)();
            lock.lock();
        }
    }

    Clock::Duration realTimeUntilDue() const
    {
        std::chrono::duration<double> wait = 1h;
        if (!m_pending.empty() && m_rate > 0)
            wait = std::min<decltype(wait)>(wait, (m_pending.begin()->first - reading()) / m_rate);
        return std::chrono::ceil<Clock::Duration>(wait);
    }

    void run(const std::stop_token& stop)
    {
        while (!stop.stop_requested()) {
            dispatchDueWork();
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, stop, realTimeUntilDue(),
                               [this] { return std::exchange(m_hasChanged, false); });
        }
    }

    /// Keeps due work in order when advance() dispatches while the clock's thread does. What runs
    /// under it is a dispatch, which queues its work, or runs it where that is a line that never
    /// comes back into the clock: a OneShot's time-out stops a wait, the limit on exiting exits.
    std::mutex m_dispatchMutex;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    bool m_hasChanged = false;
    RealClock::time_point m_realOrigin = RealClock::now();
    Clock::TimePoint m_origin = m_realOrigin;
    double m_rate = 1;
    std::multimap<Clock::TimePoint, std::weak_ptr<Work>> m_pending;
    std::jthread m_thread{[this](const std::stop_token& stop) { run(stop); }};
};

} // namespace

Clock::TimePoint Clock::now()
{
    return Timeline::instance().now();
}

bool Clock::sleepFor(Duration duration, const std::stop_token& stop)
{
    OneShot<bool>().waitFor(duration, stop);
    return !stop.stop_requested();
}

DelayedWork Clock::schedule(Duration delay, std::function<void(Work)> dispatch, Work work)
{
    DelayedWork handle;
    handle.m_lifetime = std::make_unique<Lifetime>();
    const Lifetime& lifetime = *handle.m_lifetime;
    // The hand-over is guarded as the work is, so that cancelling waits for one under way: a
    // dispatch reaches into its receiver, which may end as soon as the work is cancelled.
    handle.m_whenDue = std::make_shared<Work>(lifetime.guard(
        std::bind_front(std::move(dispatch), Work(lifetime.guard(std::move(work))))));
    Timeline::instance().add(delay, handle.m_whenDue);
    return handle;
}

void Clock::setRate(double rate)
{
    Timeline::instance().adjust({}, rate);
}

void Clock::advance(Duration duration)
{
    Timeline::instance().adjust(duration, std::nullopt);
}

} // namespace orvane
