#include "benchmarks/support/Scorecard.h"

#include <fmt/core.h>

#include <chrono>

namespace orvane::bench {

double secondsFor(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Scorecard::expectRatioAtLeast(double target, const Comparison& comparison)
{
    report(comparison, "at least", target, comparison.ours / comparison.reference >= target);
}

void Scorecard::expectRatioAtMost(double target, const Comparison& comparison)
{
    report(comparison, "at most", target, comparison.ours / comparison.reference <= target);
}

void Scorecard::show(const Comparison& comparison)
{
    fmt::print("{}\n", comparison.title);
    fmt::print("  {:<32}{:>12.3f} {}\n", comparison.oursName, comparison.ours, comparison.unit);
    fmt::print("  {:<32}{:>12.3f} {}\n", comparison.referenceName, comparison.reference,
               comparison.unit);
    fmt::print("  {:<32}{:>12.3f} (no target)\n", "ratio", comparison.ours / comparison.reference);
    std::fflush(stdout);
}

void Scorecard::report(const Comparison& comparison, const char* bound, double target, bool isMet)
{
    m_hasMissed |= !isMet;
    fmt::print("{}\n", comparison.title);
    fmt::print("  {:<32}{:>12.3f} {}\n", comparison.oursName, comparison.ours, comparison.unit);
    fmt::print("  {:<32}{:>12.3f} {}\n", comparison.referenceName, comparison.reference,
               comparison.unit);
    fmt::print("  {:<32}{:>12.3f} (target {} {}: {})\n", "ratio",
               comparison.ours / comparison.reference, bound, target, isMet ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace orvane::bench
