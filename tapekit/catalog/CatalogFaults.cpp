#include "tapekit/catalog/CatalogFaults.h"

#include <atomic>
#include <csignal>
#include <mutex>

namespace orvane::catalog::faults {
namespace {

std::atomic<bool> g_armed{false};
std::mutex g_mutex;
Fault g_fault;
std::size_t g_count = 0;

} // namespace

void inject(Fault fault)
{
    const std::scoped_lock lock(g_mutex);
    g_fault = std::move(fault);
    g_count = 0;
    g_armed = true;
}

void clear()
{
    const std::scoped_lock lock(g_mutex);
    g_armed = false;
}

bool armed()
{
    return g_armed.load(std::memory_order_relaxed);
}

int check(Write write, std::string_view name)
{
    if (!armed())
        return 0;
    const std::scoped_lock lock(g_mutex);
    if (!g_armed || g_fault.write != write || (!g_fault.name.empty() && g_fault.name != name))
        return 0;
    if (++g_count < g_fault.at)
        return 0;
    if (g_fault.kill)
        std::raise(SIGKILL);
    return g_fault.error;
}

} // namespace orvane::catalog::faults
