#pragma once

#include <cstddef>
#include <mutex>

namespace orvane {

/// What the parts of one spanning archive, each a transfer of its own, know of the whole: how it
/// ended, and after how many parts. The source folder's transfer size owns it, and each part that
/// ends keeps it, so that its row can say whether the archive is complete. Any thread may use it.
class SpannedArchive {
public:
    enum class Outcome {
        Continuing, ///< Items wait for a further tape.
        Complete,   ///< The last part has placed every item that remained.
        Incomplete, ///< Items reached no tape, and no further part will take them.
    };

    Outcome outcome() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_outcome;
    }

    /// The number of parts that the archive had when it ended; 0 while it goes on.
    std::size_t partCount() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_partCount;
    }

    /// Only the first end counts: nothing follows it.
    void end(Outcome outcome, std::size_t partCount)
    {
        const std::scoped_lock lock(m_mutex);
        if (m_outcome != Outcome::Continuing || outcome == Outcome::Continuing)
            return;
        m_outcome = outcome;
        m_partCount = partCount;
    }

private:
    mutable std::mutex m_mutex;
    Outcome m_outcome = Outcome::Continuing;
    std::size_t m_partCount = 0;
};

} // namespace orvane
