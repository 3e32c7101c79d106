#include "platform/NumericOrder.h"

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

bool startsWithDigit(std::string_view text)
{
    return text.front() >= '0' && text.front() <= '9';
}

/// Takes the leading digits off `text`, and returns them without leading zeros.
std::string_view takeNumber(std::string_view& text)
{
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

} // namespace

std::weak_ordering compareNumerically(std::string_view left, std::string_view right)
{
    while (!left.empty() && !right.empty()) {
        if (startsWithDigit(left) && startsWithDigit(right)) {
            const auto first = takeNumber(left);
            const auto second = takeNumber(right);
            if (first != second)
                return std::pair(first.size(), first) <=> std::pair(second.size(), second);
        } else if (left.front() == right.front()) {
            left.remove_prefix(1);
            right.remove_prefix(1);
        } else {
            break;
        }
    }
    return left <=> right;
}

} // namespace orvane
