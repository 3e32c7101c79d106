#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvane::bench {

/// The wall-clock seconds that `work` takes.
double secondsFor(const std::function<void()>& work);

/// One of our figures beside a reference from the same run.
struct Comparison {
    std::string title;
    double ours = 0;
    std::string referenceName;
    double reference = 0;
    std::string unit;
    std::string oursName = "Orvane";
};

/// Runs of ours and of a reference, made in turn: pair i is ours[i] and reference[i].
struct PairedRuns {
    std::string title;
    std::vector<double> ours;
    std::string referenceName;
    std::vector<double> reference;
    std::string unit;
};

double median(std::vector<double> values);

/// Prints comparisons, each ending in its ratio, and remembers whether a target was missed.
class Scorecard {
public:
    void expectRatioAtLeast(double target, const Comparison& comparison);
    void expectRatioAtMost(double target, const Comparison& comparison);
    /// Only shows the figures, for a reference that sets no target.
    void show(const Comparison& comparison);
    /// Judges the median of the pairs' ratios, and shows their spread. A target of 0 is none.
    void expectMedianRatioAtMost(double target, const PairedRuns& runs);
    /// The same, but judges every pair's ratio: the highest, and so each round, must meet it.
    void expectEveryRatioAtMost(double target, const PairedRuns& runs);

    int exitStatus() const { return m_hasMissed ? 1 : 0; }

private:
    void report(const Comparison& comparison, const char* bound, double target, bool isMet);
    void judge(double target, const PairedRuns& runs, bool everyPair);

    bool m_hasMissed = false;
};

} // namespace orvane::bench
