#pragma once

#include "tests/support/TestHome.h"

namespace orvane::test {

/// The main() of a test program. Each test gets a fresh home, factory settings and real time.
/// Make it before the application object, which already reads the environment.
class TestRunner {
public:
    TestRunner(int& argc, char** argv);

    int run();

private:
    TestHome m_home;
};

} // namespace orvane::test
