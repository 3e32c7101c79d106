#include "benchmarks/support/Scorecard.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>

namespace orvane::bench {

double secondsFor(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Scorecard::expectMedianRatioAtMost(double target, const PairedRuns& runs)
{
    judge(target, runs, false);
}

void Scorecard::expectEveryRatioAtMost(double target, const PairedRuns& runs)
{
    judge(target, runs, true);
}

void Scorecard::judge(double target, const PairedRuns& runs, bool everyPair)
{
    std::vector<double> ratios;
    for (std::size_t pair = 0; pair < std::min(runs.ours.size(), runs.reference.size()); ++pair)
        ratios.push_back(runs.ours[pair] / runs.reference[pair]);
    const double ratio = median(ratios);
    const double judged = everyPair && !ratios.empty() ? *std::ranges::max_element(ratios) : ratio;
    const bool isMet = target <= 0 || judged <= target;
    m_hasMissed |= !isMet;

    const auto spread = [](const std::vector<double>& values) {
        return fmt::format("{:.3f} to {:.3f}", *std::ranges::min_element(values),
                           *std::ranges::max_element(values));
    };
    fmt::print("{}, {} pairs\n", runs.title, ratios.size());
    fmt::print("  {:<40}{:>10.3f} {} ({})\n", "Orvane", median(runs.ours), runs.unit,
               spread(runs.ours));
    fmt::print("  {:<40}{:>10.3f} {} ({})\n", runs.referenceName, median(runs.reference), runs.unit,
               spread(runs.reference));
    if (target > 0)
        fmt::print("  {:<40}{:>10.3f} ({}; target at most {}{}: {})\n", "median ratio", ratio,
                   spread(ratios), target, everyPair ? " in every pair" : "",
                   isMet ? "met" : "MISSED");
    else
        fmt::print("  {:<40}{:>10.3f} ({})\n", "median ratio", ratio, spread(ratios));
    std::fflush(stdout);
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
