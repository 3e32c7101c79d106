#pragma once

#include "platform/Expected.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace orvane {

/// The destinations that a plan has given out, so that no two items get the same one. It keeps a
/// digest of each path instead of the path, as a plan can have millions. For one thread.
class DestinationClaims {
public:
    enum class Kind : std::uint32_t { file, folder };
    /// Whom a claim is for, such as the number of the plan's record, so that a refusal can name
    /// the item that stands in the way. It is small, so that a claim takes no more room than its
    /// key does. The folders above a claimed path are claimed for nobody.
    using Claimant = std::uint32_t;
    static constexpr Claimant kNobody = ~Claimant{0};

    /// Claims `path`, and the folders above it. Folders can be shared; when an earlier claim stands
    /// in the way, this fails with that claim's claimant.
    tl::expected<void, Claimant> claim(std::string_view path, Kind kind,
                                       Claimant claimant = kNobody);

private:
    using Key = std::array<std::uint64_t, 2>;
    struct Claim {
        Kind kind;
        Claimant claimant;
    };

    static Key keyFor(std::string_view path);

    std::map<Key, Claim> m_claims;
};

} // namespace orvane
