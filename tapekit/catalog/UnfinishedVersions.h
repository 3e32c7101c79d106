#pragma once

#include <string_view>

namespace orvane::catalog {

/// The folder of the catalogue root in which versions are made before they move into their
/// histories. Nobody but the program looks into it, and the read-only volume does not show it.
constexpr std::string_view kUnfinishedVersionsName = ".unfinished versions";

} // namespace orvane::catalog
