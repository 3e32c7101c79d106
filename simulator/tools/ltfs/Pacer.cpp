#include "simulator/tools/ltfs/Pacer.h"

namespace orvane::sim {

using namespace std::chrono_literals;

namespace {

/// How soon a lifted limit or pause is noticed.
constexpr auto longestWait = 10ms;

/// What a drive's buffer makes up for when the host is late with the next request.
constexpr auto slack = 5ms;

} // namespace

void Pacer::holdBack(fuse_req_t request, qint64 bytes, std::function<void()> reply)
{
    const qint64 rate = m_controls.bytesPerSecond;
    m_busyUntil = std::max(m_busyUntil, std::chrono::steady_clock::now() - slack);
    if (rate > 0)
        m_busyUntil += std::chrono::nanoseconds(1s) * bytes / rate;
    m_answers.push_back({request, m_busyUntil, std::move(reply)});
}

std::chrono::milliseconds Pacer::sendDue()
{
    const Time now = std::chrono::steady_clock::now();
    const bool isLimited = m_controls.bytesPerSecond > 0;
    if (!isLimited)
        m_busyUntil = {};

    // A process cannot die while it waits for an answer, so an interrupted request gets its own.
    std::erase_if(m_answers, [&](const Answer& answer) {
        const bool mustWait = m_controls.paused || (isLimited && answer.due > now);
        if (mustWait && !fuse_req_interrupted(answer.request))
            return false;
        answer.reply();
        return true;
    });

    if (m_answers.empty())
        return 1s;
    if (m_controls.paused)
        return longestWait;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_answers.front().due - now);
    return std::clamp(left, 1ms, longestWait);
}

void Pacer::sendAll()
{
    for (const Answer& answer : std::exchange(m_answers, {}))
        answer.reply();
}

} // namespace orvane::sim
