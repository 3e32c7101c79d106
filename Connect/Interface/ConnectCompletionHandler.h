#pragma once

#include "Connect/API/Throttlable.h"

namespace orvane {

/// How the application hears of a request's end: no error for success. May be empty. Runs on the
/// network's thread; a request that is still being retried has not ended.
using ConnectCompletionHandler = std::function<void(const std::optional<Error>&)>;

template <typename Value>
RequestCompletion<Value> adaptedCompletion(ConnectCompletionHandler handler)
{
    if (!handler)
        return {};
    return [handler = std::move(handler)](const RequestResult<Value>& result) {
        handler(result ? std::nullopt : std::optional(result.error().toError()));
    };
}

} // namespace orvane
