#pragma once

#include "engine/steps/QVLCreateChecksumOperation.h"

#include <array>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane {

/// Where the two sides of a segment meet as each of its files is hashed: the side that comes second
/// with a file compares the two digests, so that a good copy can be marked at once rather than
/// after the whole segment. The verification step owns one for each segment; each side calls it
/// from its own thread.
class PairedDigests {
public:
    using Side = QVLCreateChecksumOperation::Side;

    explicit PairedDigests(std::size_t records);

    /// Notes the side's digest of the record, none when the side could not read it. True when the
    /// other side came first, and with the same digest: this side then has the only say on the
    /// copy.
    bool completesAMatch(std::size_t record, Side side, std::optional<QByteArray> digest);

private:
    struct Pair {
        std::array<std::optional<QByteArray>, 2> digests;
        std::array<bool, 2> hasArrived{};
    };

    std::mutex m_mutex;
    std::vector<Pair> m_pairs;
};

} // namespace orvane
