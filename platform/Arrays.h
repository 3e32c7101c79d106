#pragma once

#include <QVariantList>

#include <ranges>
#include <span>
#include <vector>

namespace orvane {

/// The results of `transform(element, index, stop)` in order, up to the call that sets `stop`.
template <std::ranges::range Range, typename Transform>
auto mapObjectsUsingBlock(const Range& elements, Transform transform)
{
    bool stop = false;
    std::vector<decltype(transform(*std::begin(elements), std::size_t{}, stop))> results;
    for (const auto& element : elements) {
        results.push_back(transform(element, results.size(), stop));
        if (stop)
            break;
    }
    return results;
}

inline QVariantList arrayWithFloats(std::span<const float> numbers)
{
    return {numbers.begin(), numbers.end()};
}

} // namespace orvane
