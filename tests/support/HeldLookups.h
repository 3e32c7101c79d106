#pragma once

#include <QString>

#include <chrono>

namespace orvane::test {

/// Name lookups that a test holds, as a name server that never answers would: every lookup of a
/// name below kHeldDomain waits in the system's resolver until release(), or until `kLongest` has
/// passed, and then finds nothing. Other names are looked up as ever.
///
/// It stands in for the C library's getaddrinfo() in the test program, on whatever thread calls
/// it. Any thread may call these.
class HeldLookups {
public:
    static constexpr auto kHeldDomain = ".held.test";
    static constexpr std::chrono::seconds kLongest{20};

    /// A name whose lookup is held, such as "updates.held.test".
    static QString name(const QString& label) { return label + kHeldDomain; }

    /// How many lookups are waiting.
    static int pending();
    /// Lets every waiting lookup end, with nothing found, and returns once they have; later ones
    /// are held again.
    static void release();
};

} // namespace orvane::test
