#include "platform/Queues.h"

#include "platform/OneShot.h"

#include <QCoreApplication>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <sys/resource.h>
#include <sys/syscall.h>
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

void giveWayToOtherWork()
{
    // Both take a thread's own id, so the rest of the process keeps its priorities.
    constexpr int kNiceness = 10;
    const pid_t thread = gettid();
    errno = 0;
    const int niceness = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    if (errno != 0 || niceness >= kNiceness)
        return; // as low already, or the system will not say
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), kNiceness);
    // The lowest of the ordinary class, as for a program started with "ionice -c 2 -n 7"; the
    // idle class could keep it from the disk for as long as anything else reads or writes.
    constexpr int kWhoProcess = 1;
    constexpr int kClassShift = 13;
    constexpr int kBestEffort = 2;
    constexpr int kLowest = 7;
    ::syscall(SYS_ioprio_set, kWhoProcess, thread, (kBestEffort << kClassShift) | kLowest);
}

struct BackgroundJob::State {
    std::stop_source stop;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

BackgroundJob::BackgroundJob(std::function<void(std::stop_token)> work)
    : m_state(std::make_shared<State>())
{
    runInBackground([state = m_state, work = std::move(work)] {
        work(state->stop.get_token());
        const std::scoped_lock lock(state->mutex);
        state->done = true;
        state->ended.notify_all();
    });
}

BackgroundJob::~BackgroundJob()
{
    requestStop();
    wait();
}

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept
{
    if (this != &other) {
        requestStop();
        wait();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void BackgroundJob::requestStop() const
{
    if (m_state)
        m_state->stop.request_stop();
}

void BackgroundJob::wait() const
{
    if (!m_state)
        return;
    std::unique_lock lock(m_state->mutex);
    m_state->ended.wait(lock, [this] { return m_state->done; });
}

bool BackgroundJob::isDone() const
{
    if (!m_state)
        return true;
    const std::scoped_lock lock(m_state->mutex);
    return m_state->done;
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
