#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace orvane {

/// `number` cut towards zero and held within the integer's range; 0 for NaN.
template <std::integral Integer>
Integer clampedTo(double number)
{
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(number))
        return 0;
    if (number <= static_cast<double>(Limits::min()))
        return Limits::min();
    if (number >= static_cast<double>(Limits::max()))
        return Limits::max();
    return static_cast<Integer>(number);
}

} // namespace orvane
