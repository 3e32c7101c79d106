#pragma once

#include "tests/support/TestHome.h"

#include <optional>
#include <string>

namespace orvane::test {

/// The main() of a test program. Each test gets a fresh home, factory settings and real time.
/// Make it before the application object, which already reads the environment.
///
/// Everything the program makes lies in one temporary folder of its own. When it ends, mounts
/// and processes that it left there are named, ended and counted as a failure; when it dies, a
/// guard process that it started first ends them all the same.
class TestRunner {
public:
    TestRunner(int& argc, char** argv);

    int run();

private:
    bool endLeftovers() const;

    std::string m_root;
    int m_guard = -1;
    std::optional<TestHome> m_home;
};

} // namespace orvane::test
