#pragma once

#include <compare>
#include <string_view>

namespace orvane {

/// Runs of digits compare by their value, however long they are, and all else by its bytes. So
/// "b9" comes before "b10", "B" before "a", and "1.06" is equivalent to "1.6", in every locale.
std::weak_ordering compareNumerically(std::string_view left, std::string_view right);

} // namespace orvane
