#pragma once

#include "engine/record/QVLTransferState.h"
#include "platform/Clock.h"

#include <mutex>
#include <vector>

namespace orvane {

/// Carries what the steps report to the main thread: every state at once, and the detail and the
/// counts, which change with every file, about ten times a second. The setters are for any thread.
class TransferStatus {
public:
    struct Counts {
        std::uint64_t total = 0;
        std::uint64_t copied = 0;
        std::uint64_t verified = 0;

        bool operator==(const Counts&) const = default;
    };

    struct Values {
        QVLTransferState state = QVLTransferState::Ready;
        QString detail;
        Counts counts;
    };

    using Publisher = std::function<void(const Values&)>;

    /// The publisher is called on the main thread.
    explicit TransferStatus(Publisher publisher);

    void setState(QVLTransferState state);
    void setDetail(const QString& detail);
    // The first total that is not 0 stays.
    void setCopyProgress(std::uint64_t completed, std::uint64_t total);
    void setVerifyProgress(std::uint64_t completed, std::uint64_t total);
    void setCounts(const Counts& counts);

    /// Publishes what is pending now. For the main thread.
    void flush();

private:
    void setProgress(std::uint64_t Counts::*count, std::uint64_t completed, std::uint64_t total);
    void flushSoon();

    const Publisher m_publisher;
    std::mutex m_mutex;
    Values m_latest;
    std::vector<Values> m_stateChanges;
    bool m_isFlushDue = false;
    DelayedWork m_delayedFlush; ///< The main thread's.
    Lifetime m_lifetime;
};

} // namespace orvane
