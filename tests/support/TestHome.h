#pragma once

#include "tests/support/TemporaryFolder.h"

#include <QByteArray>

namespace orvane::test {

/// Points the process, and those it starts, at an empty home with no devices, no bus and no
/// display, where the desktop's opener quietly opens nothing. Every test has one already;
/// benchmarks and tools make their own.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

private:
    TemporaryFolder m_folder;
    QByteArray m_earlierPath = qgetenv("PATH");
};

} // namespace orvane::test
