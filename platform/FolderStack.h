#pragma once

#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {

/// The folders still to be worked on while a tree is written or copied on several threads: a stack,
/// so that the threads go deep first. Owned by one writer, whose threads share it.
template <class Folder>
class FolderStack {
public:
    bool empty() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_queued.empty();
    }

    /// Puts the folders on the stack, the last on top, and wakes the threads that wait.
    void push(std::vector<Folder> folders)
    {
        const std::scoped_lock lock(m_mutex);
        m_queued.insert(m_queued.end(), std::make_move_iterator(folders.begin()),
                        std::make_move_iterator(folders.end()));
        m_changed.notify_all();
    }

    /// Fills folders on that many threads, the caller's among them, until the stack is empty and
    /// none is being filled; `fill` may push more.
    void run(unsigned threadCount, const std::function<void(const Folder&)>& fill)
    {
        std::vector<std::jthread> helpers;
        for (unsigned count = 1; count < threadCount; ++count)
            helpers.emplace_back([this, &fill] { work(fill); });
        work(fill);
    }

private:
    void work(const std::function<void(const Folder&)>& fill)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_queued.empty() || m_busy == 0; });
            if (m_queued.empty())
                return;
            const Folder folder = std::move(m_queued.back());
            m_queued.pop_back();
            ++m_busy;
            lock.unlock();
            fill(folder);
            lock.lock();
            if (--m_busy == 0 && m_queued.empty())
                m_changed.notify_all();
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Folder> m_queued;
    std::size_t m_busy = 0;
};

} // namespace orvane
