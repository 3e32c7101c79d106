#pragma once

#include <array>
#include <string_view>

namespace orvane::catalog {

/// The folder of the catalogue root in which versions are made before they move into their
/// histories, and catalogues before they are put in place (WorkFolder). Nobody but the program
/// looks into it, and the read-only volume does not show it.
constexpr std::string_view kUnfinishedVersionsName = ".unfinished versions";

/// The folders in it, one for each kind of work.
constexpr std::array<std::string_view, 5> kUnfinishedWorkParts = {
    "versions", "writing", "set aside", "swapping", "updating"};

} // namespace orvane::catalog
