#pragma once

namespace orvane {

/// Failures of one kind since the last success.
struct RetryCounter {
    static constexpr int maxRetries = 3;
    int current = 0;

    /// Counts a failure; false once the retries are used up.
    bool takeCount()
    {
        if (current >= maxRetries)
            return false;
        ++current;
        return true;
    }
};

} // namespace orvane
