#include "platform/Queues.h"

#include "platform/OneShot.h"

#include <QCoreApplication>

#include <deque>

#include <unistd.h>

namespace orvane {

namespace {

/// Work travels under our own lock rather than inside Qt's events, where a thread sanitizer could
/// not see the hand-over.
class MainQueue {
public:
    static MainQueue& instance()
    {
        static MainQueue queue;
        return queue;
    }

    void add(Work work)
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_application)
            return;
        m_pending.push_back(std::move(work));
        QMetaObject::invokeMethod(
            m_application, [] { instance().runNext(); }, Qt::QueuedConnection);
    }

    void attach(QObject* application)
    {
        std::deque<Work> dropped;
        const std::scoped_lock lock(m_mutex);
        m_application = application;
        dropped.swap(m_pending);
    }

private:
    void runNext()
    {
        std::unique_lock lock(m_mutex);
        if (m_pending.empty())
            return;
        const Work work = std::move(m_pending.front());
        m_pending.pop_front();
        lock.unlock();
        work();
    }

    std::mutex m_mutex;
    QObject* m_application = nullptr;
    std::deque<Work> m_pending;
};

void openMainQueue()
{
    MainQueue::instance().attach(QCoreApplication::instance());
    qAddPostRoutine([] { MainQueue::instance().attach(nullptr); });
}

Q_COREAPP_STARTUP_FUNCTION(openMainQueue)

std::atomic<int> backgroundWorkCount = 0;

} // namespace

bool isMainThread()
{
    return gettid() == getpid();
}

void runOnMain(Work work)
{
    MainQueue::instance().add(std::move(work));
}

void runOnMainAndWait(const Work& work)
{
    if (isMainThread())
        return work();

    // The answer comes when the queue lets go of the work, even if it never ran it.
    const OneShot<bool> released;
    runOnMain([&work, release = std::shared_ptr<void>(
                          nullptr, [released](void*) { released.set(true); })] { work(); });
    released.wait();
}

DelayedWork runOnMainAfter(Clock::Duration delay, Work work)
{
    return Clock::schedule(delay, runOnMain, std::move(work));
}

void runInBackground(Work work)
{
    ++backgroundWorkCount;
    std::thread([work = std::move(work)]() mutable {
        std::exchange(work, nullptr)();
        --backgroundWorkCount;
    }).detach();
}

void waitForBackgroundWork()
{
    while (backgroundWorkCount > 0) {
        if (isMainThread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(1ms);
    }
}

} // namespace orvane
