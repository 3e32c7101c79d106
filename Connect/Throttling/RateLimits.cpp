#include "Connect/Throttling/RateLimits.h"

namespace orvane {
namespace {

constexpr RateLimits::Seconds kMinute{60};

} // namespace

RateLimits::Seconds RateLimits::API::spacing() const
{
    return kMinute / static_cast<double>(limit);
}

RateLimits::Seconds RateLimits::TransferUpdate::spacing() const
{
    return kMinute / static_cast<double>(preferred);
}

std::optional<RateLimits> RateLimits::announcedBy(const HTTPResponse& response)
{
    const auto field = [&](const char* name) { return response.header(name).value_or(""); };
    bool hasRemaining = false;
    bool hasStaleTimeout = false;
    // A rate that does not convert reads as 0, and is refused with the other unusable ones.
    const RateLimits limits{
        {field("X-RateLimit-Limit").toLongLong(),
         field("X-RateLimit-Remaining").toLongLong(&hasRemaining)},
        {field("X-Transfer-Preferred-Updaterate").toLongLong(),
         Seconds(field("X-Transfer-Stale-Timeout").toDouble(&hasStaleTimeout))},
    };
    if (!hasRemaining || !hasStaleTimeout || limits.api.limit <= 0
        || limits.transferUpdate.preferred <= 0)
        return std::nullopt;
    return limits;
}

} // namespace orvane
