#pragma once

#include "Connect/API/TransferRequests.h"
#include "Connect/Throttling/ThrottlingClock.h"

#include <map>
#include <vector>

namespace orvane {

struct SentTransferUpdate {
    TransferUpdate transferUpdate;
    ThrottlingClock::Seconds timestamp; ///< When its answer came.
};

/// The last update of each running transfer: what spaces the next one, and what a heartbeat
/// repeats. Guarded by the throttle that owns it.
class LastSentTransferUpdates {
public:
    using Seconds = ThrottlingClock::Seconds;

    /// A final update ends the transfer's entry.
    void record(const TransferUpdate& update, Seconds now);
    void clear() { m_entries.clear(); }

    bool wasSentWithin(const QUuid& transferID, Seconds spacing, Seconds now) const;
    std::vector<SentTransferUpdate> needingHeartbeat(Seconds staleTimeout, Seconds now) const;
    /// The time until the earliest heartbeat is due; none while no transfer is running.
    std::optional<Seconds> nextHeartbeatInterval(Seconds staleTimeout, Seconds now) const;

private:
    std::map<QUuid, SentTransferUpdate> m_entries;
};

} // namespace orvane
