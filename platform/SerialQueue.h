#pragma once

#include "platform/Clock.h"

#include <string>

namespace orvane {

/// A thread that runs work one item at a time, in order. Any thread may add work. The destructor
/// finishes what is queued and joins; work may also destroy the queue that it runs on.
class SerialQueue {
public:
    /// `name` shows in debuggers and process lists.
    explicit SerialQueue(const std::string& name);
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;
    ~SerialQueue();

    void async(Work work);

    /// Returns when `work` is done. Called from the queue itself, it runs `work` at once.
    void sync(const Work& work);

    DelayedWork asyncAfter(Clock::Duration delay, Work work);

    bool isCurrent() const;

private:
    class Backlog;

    std::shared_ptr<Backlog> m_backlog;
    std::thread m_thread;
    std::thread::id m_threadId = m_thread.get_id();
};

} // namespace orvane
