#include "platform/Memory.h"

#include "tests/support/Testing.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace orvane::test {
namespace {

// A sanitizer's allocator stands in for the system's, which is what this limits: under one, there
// is nothing here to test.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

std::size_t residentBytes()
{
    std::size_t size = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

/// Writes every page, so that the block is resident and no compiler can leave it out.
void* touched(void* block, std::size_t size)
{
    auto* bytes = static_cast<volatile char*>(block);
    for (std::size_t offset = 0; offset < size; offset += 4096)
        bytes[offset] = 1;
    return block;
}

TEST(Memory, WhatAThreadFreedGoesBackAfterItFreedALargeBlock)
{
    limitFreeMemoryHeld();
    const std::size_t before = residentBytes();
    std::thread([] {
        // The large block, once freed, would have raised the limit on what the thread's arena
        // keeps free to twice its size.
        constexpr std::size_t kLarge = 24 << 20;
        std::free(touched(std::malloc(kLarge), kLarge));
        constexpr std::size_t kSmall = 32 << 10;
        std::vector<void*> blocks(1000);
        for (void*& block : blocks)
            block = touched(std::malloc(kSmall), kSmall);
        for (void* block : blocks)
            std::free(block);
    }).join();
    returnFreeMemoryNow();

    EXPECT_LT(residentBytes(), before + (8 << 20));
}

#endif

} // namespace
} // namespace orvane::test
