#pragma once

#include "Connect/Throttling/ThrottlingClock.h"
#include "VDQNetworking/HTTPResponse.h"

namespace orvane {

/// The pace that the service asks for; until it says otherwise, these defaults.
struct RateLimits {
    using Seconds = ThrottlingClock::Seconds;

    struct API {
        qint64 limit = 60;     ///< Requests per minute.
        qint64 remaining = 60; ///< Left in this minute; no decision reads it.

        Seconds spacing() const;
    };

    struct TransferUpdate {
        qint64 preferred = 5;     ///< Updates per minute for one transfer.
        Seconds staleTimeout{60}; ///< Silence after which the service gives a transfer up.

        Seconds spacing() const;
    };

    API api{};
    TransferUpdate transferUpdate{};

    /// The limits in a response's headers: all four, with positive rates, or none.
    static std::optional<RateLimits> announcedBy(const HTTPResponse& response);
};

} // namespace orvane
