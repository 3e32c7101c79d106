#pragma once

#include "tests/support/Testing.h"

namespace orvane::test {

/// A test of the devices that tools/kernel-rig describes. All tests share one guest, so each leaves
/// the devices as it found them.
class GuestTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Anywhere else these tests would move somebody's tapes.
        ASSERT_TRUE(qEnvironmentVariableIsSet("ORVANE_KERNEL_RIG"))
            << "Run me with tools/kernel-rig";
        qputenv("ORVANE_SYSROOT", "/");
    }
};

} // namespace orvane::test
