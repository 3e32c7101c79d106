#include "engine/steps/PairedDigests.h"

namespace orvane {

PairedDigests::PairedDigests(std::size_t records)
    : m_pairs(records)
{}

bool PairedDigests::completesAMatch(std::size_t record, Side side, std::optional<QByteArray> digest)
{
    const auto own = static_cast<std::size_t>(side);
    const std::size_t other = 1 - own;
    const std::scoped_lock lock(m_mutex);
    Pair& pair = m_pairs.at(record);
    pair.hasArrived[own] = true;
    if (!pair.hasArrived[other]) {
        pair.digests[own] = std::move(digest);
        return false;
    }
    return digest && digest == pair.digests[other];
}

} // namespace orvane
