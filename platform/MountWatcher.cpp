#include "platform/MountWatcher.h"

#include <array>

#include <poll.h>
#include <sys/eventfd.h>

namespace orvane {

MountWatcher::MountWatcher(Work onChange)
    : m_table(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC))
    , m_wakeUp(::eventfd(0, EFD_CLOEXEC))
    , m_thread([this, onChange = std::move(onChange)](const std::stop_token& stop) {
        watch(stop, onChange);
    })
{}

void MountWatcher::watch(const std::stop_token& stop, const Work& onChange) const
{
    // Out of descriptors, looking now and then is still better than never.
    constexpr int kBlindIntervalMs = 500;
    const int timeout = m_table && m_wakeUp ? -1 : kBlindIntervalMs;

    const std::stop_callback wake(stop, [this] { ::eventfd_write(m_wakeUp.get(), 1); });
    for (;;) {
        std::array<pollfd, 2> watched{{{m_table.get(), POLLPRI, 0}, {m_wakeUp.get(), POLLIN, 0}}};
        ::poll(watched.data(), watched.size(), timeout);
        if (stop.stop_requested())
            return;
        onChange();
    }
}

} // namespace orvane
