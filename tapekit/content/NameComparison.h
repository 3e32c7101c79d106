#pragma once

#include <string>
#include <string_view>

namespace orvane {

bool isAscii(std::string_view name);

/// The name in Unicode form NFC, as LTFS stores it. Bytes that are not UTF-8 stay as they are.
std::string composedName(std::string_view name);

/// The name without letter case; the bytes of the result give the case-insensitive order.
std::string caseFoldedName(std::string_view name);

/// Below, at or above zero: the user's alphabetical order, ignoring case.
int localizedCaseInsensitiveCompare(std::string_view left, std::string_view right);

} // namespace orvane
