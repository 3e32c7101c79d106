#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {

/// Ties callbacks to their owner, on any thread: once the lifetime has ended, guarded callbacks do
/// nothing, and ending it waits for those that are running on other threads. Make it the owner's
/// last member, or call end() first thing in the destructor.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { end(); }

    void end();

    template <typename Function>
    auto guard(Function function) const
    {
        return [state = m_state, function = std::move(function)](auto&&... arguments) mutable {
            if (const Visit visit(state); visit)
                function(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable left;
        std::vector<std::thread::id> visitors;
        bool ended = false;
    };

    /// One running callback.
    class Visit {
    public:
        explicit Visit(std::shared_ptr<State> state);
        Visit(const Visit&) = delete;
        ~Visit();
        explicit operator bool() const { return m_state != nullptr; }

    private:
        std::shared_ptr<State> m_state;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace orvane
