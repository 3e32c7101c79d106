#include "VDQNetworking/EventThread.h"

#include <QCoreApplication>

namespace orvane {

EventThread::EventThread(const QString& name)
{
    m_thread.setObjectName(name);
    moveToThread(&m_thread);
    m_thread.start();
}

EventThread::~EventThread()
{
    async([this] { m_thread.quit(); });
    m_thread.wait();
    const std::scoped_lock lock(m_mutex); // QThread::wait() is no join to a thread sanitizer.
}

void EventThread::async(Work work)
{
    // Under our own lock rather than inside the event, where a thread sanitizer could not see it.
    const std::scoped_lock lock(m_mutex);
    m_pending.push_back(std::move(work));
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void EventThread::customEvent(QEvent*)
{
    std::unique_lock lock(m_mutex);
    while (!m_pending.empty()) {
        const Work work = std::move(m_pending.front());
        m_pending.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

} // namespace orvane
