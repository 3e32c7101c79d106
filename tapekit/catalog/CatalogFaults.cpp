#include "tapekit/catalog/CatalogFaults.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace orvane::catalog::faults {
namespace {

std::atomic<bool> g_armed{false};
std::mutex g_mutex;
struct Armed {
    Fault fault;
    std::size_t count = 0;
};
std::vector<Armed> g_faults;
bool g_released = false;
std::condition_variable g_releases;

} // namespace

void inject(Fault fault)
{
    inject(std::vector<Fault>{std::move(fault)});
}

void inject(std::vector<Fault> faults)
{
    const std::scoped_lock lock(g_mutex);
    g_faults.clear();
    for (Fault& fault : faults)
        g_faults.push_back({.fault = std::move(fault)});
    g_released = false;
    g_armed = !g_faults.empty();
}

void release()
{
    const std::scoped_lock lock(g_mutex);
    g_released = true;
    g_releases.notify_all();
}

void clear()
{
    const std::scoped_lock lock(g_mutex);
    g_armed = false;
    g_released = true;
    g_releases.notify_all();
}

bool armed()
{
    return g_armed.load(std::memory_order_relaxed);
}

int check(Write write, std::string_view name)
{
    if (!armed())
        return 0;
    std::function<void()> meanwhile;
    int error = 0;
    {
        std::unique_lock lock(g_mutex);
        if (!g_armed)
            return 0;
        for (Armed& armed : g_faults) {
            const Fault& fault = armed.fault;
            if (fault.write != write || (!fault.name.empty() && fault.name != name))
                continue;
            if (++armed.count < fault.at)
                continue;
            error = fault.error;
            if (armed.count == fault.at)
                meanwhile = fault.meanwhile;
            if (fault.hold) // the faults may change meanwhile
                g_releases.wait(lock, [] { return g_released; });
            break;
        }
    }
    // Outside the lock: what it does may write, and meet the faults itself.
    if (meanwhile)
        meanwhile();
    return error;
}

} // namespace orvane::catalog::faults
