#pragma once

#include "platform/Clock.h"

#include <QThread>

#include <deque>
#include <mutex>

namespace orvane {

/// A thread with an event loop, which Qt's network classes need. Any thread may add work, which
/// runs in order. The destructor finishes what is queued and joins.
class EventThread : private QObject {
public:
    explicit EventThread(const QString& name);
    ~EventThread() override;

    void async(Work work);

private:
    void customEvent(QEvent* event) override;

    std::mutex m_mutex;
    std::deque<Work> m_pending;
    QThread m_thread;
};

} // namespace orvane
