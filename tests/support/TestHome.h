#pragma once

#include "tests/support/TemporaryFolder.h"

namespace orvane::test {

/// Points the process, and those it starts, at an empty home with no devices, no bus and no
/// display. Every test has one already; benchmarks and tools make their own.
class TestHome {
public:
    TestHome();

private:
    TemporaryFolder m_folder;
};

} // namespace orvane::test
