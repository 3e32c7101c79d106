#include "tests/support/HeldLookups.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <netdb.h>

namespace orvane::test {
namespace {

struct Lookups {
    std::mutex mutex;
    std::condition_variable released;
    std::condition_variable left;
    int pending = 0;
    int round = 0;
};

/// Never destroyed, since a resolver thread may still wait as the process ends.
Lookups& lookups()
{
    static auto* const held = new Lookups;
    return *held;
}

bool isHeld(const char* node)
{
    const size_t length = std::strlen(node);
    const size_t suffix = std::strlen(HeldLookups::kHeldDomain);
    return length > suffix && std::strcmp(node + length - suffix, HeldLookups::kHeldDomain) == 0;
}

int holdLookup()
{
    Lookups& held = lookups();
    std::unique_lock lock(held.mutex);
    const int round = held.round;
    ++held.pending;
    held.released.wait_for(lock, HeldLookups::kLongest, [&] { return held.round != round; });
    --held.pending;
    held.left.notify_all();
    return EAI_AGAIN;
}

} // namespace

int HeldLookups::pending()
{
    const std::lock_guard lock(lookups().mutex);
    return lookups().pending;
}

void HeldLookups::release()
{
    Lookups& held = lookups();
    std::unique_lock lock(held.mutex);
    ++held.round;
    held.released.notify_all();
    held.left.wait(lock, [&] { return held.pending == 0; });
}

} // namespace orvane::test

/// Takes the C library's place for the whole test program, libcurl's resolver threads included.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result)
{
    if (node && orvane::test::isHeld(node))
        return orvane::test::holdLookup();
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto next = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return next(node, service, hints, result);
}
