#include "tapekit/catalog/CatalogFaults.h"

namespace orvane::catalog {

using faults::Fault;

void WriteFaults::inject(Fault fault)
{
    inject(std::vector<Fault>{std::move(fault)});
}

void WriteFaults::inject(std::vector<Fault> faults)
{
    const std::scoped_lock lock(m_mutex);
    m_faults.clear();
    for (Fault& fault : faults)
        m_faults.push_back({.fault = std::move(fault)});
    m_released = false;
    m_armed = !m_faults.empty();
}

void WriteFaults::release()
{
    const std::scoped_lock lock(m_mutex);
    m_released = true;
    m_releases.notify_all();
}

void WriteFaults::clear()
{
    const std::scoped_lock lock(m_mutex);
    m_armed = false;
    m_released = true;
    m_releases.notify_all();
}

int WriteFaults::check(faults::Write write, std::string_view name)
{
    if (!armed())
        return 0;
    std::function<void()> meanwhile;
    int error = 0;
    {
        std::unique_lock lock(m_mutex);
        if (!m_armed)
            return 0;
        for (Armed& armed : m_faults) {
            const Fault& fault = armed.fault;
            if (fault.write != write || (!fault.name.empty() && fault.name != name))
                continue;
            if (++armed.count < fault.at)
                continue;
            error = fault.error;
            if (armed.count == fault.at)
                meanwhile = fault.meanwhile;
            if (fault.hold) // the faults may change meanwhile
                m_releases.wait(lock, [this] { return m_released; });
            break;
        }
    }
    // Outside the lock: what it does may write, and meet the faults itself.
    if (meanwhile)
        meanwhile();
    return error;
}

} // namespace orvane::catalog
