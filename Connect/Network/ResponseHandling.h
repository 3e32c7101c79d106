#pragma once

#include "VDQNetworking/RequestError.h"

namespace orvane {

/// What the throttle does with a request once its answer is in.
enum class ResponseHandling {
    removeFromQueue,
    removeFromQueueWithError,
    timeout, ///< The service or the way to it is down; the request stays queued.
    retry,   ///< The request failed in a way worth trying again; it stays queued.
};

ResponseHandling responseHandling(const RequestError& error);

inline bool removesFromQueue(ResponseHandling handling)
{
    return handling == ResponseHandling::removeFromQueue
           || handling == ResponseHandling::removeFromQueueWithError;
}

} // namespace orvane
