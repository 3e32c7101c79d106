#include "platform/TerminationSignals.h"

#include <atomic>
#include <csignal>

#include <sys/eventfd.h>

namespace orvane {

namespace {

std::atomic<int> eventDescriptor = -1;

void noteSignal(int)
{
    const int interruptedErrno = errno;
    ::eventfd_write(eventDescriptor, 1);
    errno = interruptedErrno;
}

void handleWith(void (*handler)(int))
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, handler);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> handler)
    : m_event(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_notifier(m_event.get(), QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated,
                     [this, handler = std::move(handler)] {
                         eventfd_t count = 0;
                         if (::eventfd_read(m_event.get(), &count) == 0)
                             handler();
                     });
    eventDescriptor = m_event.get();
    handleWith(noteSignal);
}

TerminationSignals::~TerminationSignals()
{
    handleWith(SIG_DFL);
    eventDescriptor = -1;
}

} // namespace orvane
