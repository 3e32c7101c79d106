#include "platform/Lifetime.h"

#include <algorithm>

namespace orvane {

void Lifetime::end()
{
    std::unique_lock lock(m_state->mutex);
    m_state->ended = true;
    // A callback may end its own owner; it cannot wait for itself.
    m_state->left.wait(lock, [this] {
        return std::ranges::all_of(m_state->visitors,
                                   [](auto id) { return id == std::this_thread::get_id(); });
    });
}

Lifetime::Visit::Visit(std::shared_ptr<State> state)
{
    const std::scoped_lock lock(state->mutex);
    if (state->ended)
        return;
    state->visitors.push_back(std::this_thread::get_id());
    m_state = std::move(state);
}

Lifetime::Visit::~Visit()
{
    if (!m_state)
        return;
    const std::scoped_lock lock(m_state->mutex);
    m_state->visitors.erase(std::ranges::find(m_state->visitors, std::this_thread::get_id()));
    m_state->left.notify_all();
}

} // namespace orvane
