#pragma once

#include "Connect/Network/ThrottlingRequest.h"
#include "Connect/Throttling/LastSentTransferUpdates.h"

#include <array>
#include <list>

namespace orvane {

/// The requests that wait, one queue per priority. Guarded by the throttle that owns it.
class ThrottlingQueues {
public:
    static constexpr size_t numberOfPriorityQueues =
        static_cast<size_t>(ThrottlingPriority::progressUpdate) + 1;

    void enqueue(ThrottlingRequest request);
    /// Adds nothing while a heartbeat or the final update of that transfer waits.
    void enqueueHeartbeat(const TransferUpdate& update);
    /// Merges the update into a request of its transfer that was not sent yet, if there is one.
    bool fold(const TransferUpdate& update);
    void remove(const QUuid& requestID);
    void removeTransferRequests();

    /// The first request in order of priority that the spacing of its transfer does not hold back.
    ThrottlingRequest* next(const LastSentTransferUpdates& sentTransferUpdates,
                            const RateLimits::TransferUpdate& transferUpdateRateLimit,
                            ThrottlingClock::Seconds now);
    bool isEmpty() const;

private:
    using Queue = std::list<ThrottlingRequest>;

    Queue& queue(ThrottlingPriority priority);
    bool foldIntoCreation(const TransferUpdate& update);
    bool replaceProgressUpdate(const TransferUpdate& update);
    void dropProgressUpdates(const QUuid& transferID);

    std::array<Queue, numberOfPriorityQueues> m_queues;
};

} // namespace orvane
