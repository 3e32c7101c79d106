#include "Connect/Throttling/LastSentTransferUpdates.h"

#include <algorithm>

namespace orvane {
namespace {

using Seconds = ThrottlingClock::Seconds;

constexpr Seconds kHeartbeatLead{10};
constexpr Seconds kDueTolerance{0.001};

/// Never negative, and zero for a time-out that is not a number.
Seconds timeUntilHeartbeat(const SentTransferUpdate& sent, Seconds staleTimeout, Seconds now)
{
    const Seconds remaining = staleTimeout - kHeartbeatLead - (now - sent.timestamp);
    return remaining > Seconds::zero() ? remaining : Seconds::zero();
}

} // namespace

void LastSentTransferUpdates::record(const TransferUpdate& update, Seconds now)
{
    if (update.isFinal())
        m_entries.erase(update.externalID);
    else
        m_entries.insert_or_assign(update.externalID, SentTransferUpdate{update, now});
}

bool LastSentTransferUpdates::wasSentWithin(const QUuid& transferID, Seconds spacing,
                                            Seconds now) const
{
    const auto entry = m_entries.find(transferID);
    return entry != m_entries.end() && now - entry->second.timestamp < spacing;
}

std::vector<SentTransferUpdate> LastSentTransferUpdates::needingHeartbeat(Seconds staleTimeout,
                                                                          Seconds now) const
{
    std::vector<SentTransferUpdate> due;
    for (const auto& [transferID, sent] : m_entries) {
        if (timeUntilHeartbeat(sent, staleTimeout, now) < kDueTolerance)
            due.push_back(sent);
    }
    return due;
}

std::optional<Seconds> LastSentTransferUpdates::nextHeartbeatInterval(Seconds staleTimeout,
                                                                      Seconds now) const
{
    std::optional<Seconds> earliest;
    for (const auto& [transferID, sent] : m_entries) {
        const Seconds remaining = timeUntilHeartbeat(sent, staleTimeout, now);
        earliest = std::min(earliest.value_or(remaining), remaining);
    }
    return earliest;
}

} // namespace orvane
