#pragma once

// The one way in to tl::expected. The library marks none of its types [[nodiscard]], so a Result
// whose failure nobody looked at would pass without a word. Declared so here, before the library's
// header, every expected carries the attribute, and the build (-Werror) stops on a dropped one.
// Where a drop is right, write `std::ignore = ...;` and say why. tools/check-includes fails on any
// other include of the library.
namespace tl {
template <class T, class E>
class [[nodiscard]] expected;
} // namespace tl

#include <tl/expected.hpp> // IWYU pragma: export
