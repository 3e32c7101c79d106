#pragma once

#include "platform/Clock.h"

#include <optional>

namespace orvane {

/// One answer, given on one thread and awaited on another. Copies share the answer, so a callback
/// may hold a copy and answer after the waiter has given up. Never wait on the main thread.
template <typename T>
class OneShot {
public:
    /// Only the first answer counts.
    void set(T value) const
    {
        const std::scoped_lock lock(m_state->mutex);
        if (!m_state->value)
            m_state->value.emplace(std::move(value));
        m_state->changed.notify_all();
    }

    /// Lets a OneShot stand in for a completion.
    void operator()(T value) const { set(std::move(value)); }

    /// The answer, or nothing when `stop` came first.
    std::optional<T> wait(std::stop_token stop = {}) const
    {
        std::unique_lock lock(m_state->mutex);
        m_state->changed.wait(lock, stop, [this] { return m_state->value.has_value(); });
        return m_state->value;
    }

    /// The answer, or nothing when the time ran out or `stop` came first.
    std::optional<T> waitFor(Clock::Duration limit, std::stop_token stop = {}) const
    {
        std::stop_source giveUp;
        const std::stop_callback forward(stop, [&] { giveUp.request_stop(); });
        const DelayedWork timeout = Clock::schedule(
            limit, [](const Work& work) { work(); }, [&] { giveUp.request_stop(); });
        return wait(giveUp.get_token());
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable_any changed;
        std::optional<T> value;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace orvane
