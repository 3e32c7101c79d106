#include "platform/SerialQueue.h"

#include "platform/OneShot.h"

#include <deque>

#include <pthread.h>

namespace orvane {

namespace {
constexpr std::size_t kLongestThreadName = 15;
}

class SerialQueue::Backlog {
public:
    void add(Work work)
    {
        const std::scoped_lock lock(m_mutex);
        m_pending.push_back(std::move(work));
        m_changed.notify_one();
    }

    void close()
    {
        const std::scoped_lock lock(m_mutex);
        m_isClosed = true;
        m_changed.notify_one();
    }

    /// Nothing once the backlog is closed and empty.
    std::optional<Work> take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_isClosed || !m_pending.empty(); });
        if (m_pending.empty())
            return std::nullopt;
        Work work = std::move(m_pending.front());
        m_pending.pop_front();
        return work;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Work> m_pending;
    bool m_isClosed = false;
};

SerialQueue::SerialQueue(const std::string& name)
    : m_backlog(std::make_shared<Backlog>())
    , m_thread([backlog = m_backlog, name = name.substr(0, kLongestThreadName)] {
        pthread_setname_np(pthread_self(), name.c_str());
        while (const auto work = backlog->take())
            (*work)();
    })
{}

SerialQueue::~SerialQueue()
{
    m_backlog->close();
    if (isCurrent())
        m_thread.detach();
    else
        m_thread.join();
}

void SerialQueue::async(Work work)
{
    m_backlog->add(std::move(work));
}

void SerialQueue::sync(const Work& work)
{
    if (isCurrent())
        return work();

    const OneShot<bool> done;
    async([&work, done] {
        work();
        done.set(true);
    });
    done.wait();
}

DelayedWork SerialQueue::asyncAfter(Clock::Duration delay, Work work)
{
    return Clock::schedule(delay, std::bind_front(&Backlog::add, m_backlog), std::move(work));
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == m_threadId;
}

} // namespace orvane
