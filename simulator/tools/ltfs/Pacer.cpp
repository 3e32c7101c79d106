#include "simulator/tools/ltfs/Pacer.h"

namespace orvane::sim {

using namespace std::chrono_literals;

namespace {

/// How soon a lifted limit or pause is noticed.
constexpr auto longestWait = 10ms;

/// What a drive's buffer holds, as the time it streams at its speed. The drive takes a write into
/// the buffer while there is room, and writes out of it on its own, so a host that is late with
/// the next request costs the drive nothing until the buffer runs dry; reading, it fills the buffer
/// ahead of the host in the same way. Drives of the speed simulated here hold a gigabyte or more,
/// which is longer than this at their own speed.
constexpr auto bufferTime = 1s;

} // namespace

Pacer::Time Pacer::holdBack(fuse_req_t request, qint64 bytes, Direction direction,
                            std::function<void()> reply)
{
    // A write is answered as soon as its bytes fit into the buffer, one buffer's time before the
    // drive has written them. A read is answered once the drive has read its bytes, which it does
    // ahead of the host by up to a buffer while the host goes on reading; after writing, or from
    // a standstill, it begins to read only when asked.
    const Time now = std::chrono::steady_clock::now();
    const bool readsOn = direction == Direction::read && m_lastDirection == Direction::read;
    m_lastDirection = direction;
    m_movedUntil = std::max(m_movedUntil, readsOn ? now - bufferTime : now);
    if (const qint64 rate = m_controls.bytesPerSecond; rate > 0)
        m_movedUntil += std::chrono::nanoseconds(1s) * bytes / rate;
    const Time due = direction == Direction::write ? m_movedUntil - bufferTime : m_movedUntil;
    m_answers.push_back({request, due, std::move(reply)});
    return m_movedUntil;
}

std::chrono::milliseconds Pacer::sendDue()
{
    const Time now = std::chrono::steady_clock::now();
    const bool isLimited = m_controls.bytesPerSecond > 0;
    if (!isLimited)
        m_movedUntil = {};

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
