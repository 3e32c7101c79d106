#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace orvane {

/// The destinations that a plan has given out, so that no two items get the same one. It keeps a
/// digest of each path instead of the path, as a plan can have millions. For one thread.
class DestinationClaims {
public:
    enum class Kind { file, folder };

    /// Claims `path`, and the folders above it. False when an earlier claim stands in the way;
    /// folders can be shared.
    bool claim(std::string_view path, Kind kind);

private:
    using Key = std::array<std::uint64_t, 2>;

    static Key keyFor(std::string_view path);

    std::map<Key, Kind> m_claims;
};

} // namespace orvane
