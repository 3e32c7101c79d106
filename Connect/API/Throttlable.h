#pragma once

#include "VDQNetworking/Request.h"
#include "VDQNetworking/RequestError.h"

namespace orvane {

/// The throttle's queues; lower levels are served first.
enum class ThrottlingPriority {
    client,
    heartbeat,
    pairing,
    disk,
    transfer,
    finalUpdate,
    progressUpdate,
};

/// Runs on the network's thread when a request leaves its queue, with the value or with the error
/// that ended it. May be empty.
template <typename Value>
using RequestCompletion = std::function<void(const RequestResult<Value>&)>;

/// A value that describes one exchange with the service. request() is built anew for each attempt.
template <typename T>
concept RequestConvertable = requires(const T& value)
{
    {
        value.request()
        } -> std::same_as<Request<typename T::Value>>;
    {
        value.completion
        } -> std::convertible_to<RequestCompletion<typename T::Value>>;
};

template <typename T>
concept Throttlable = RequestConvertable<T> && requires(const T& value)
{
    {
        value.priority()
        } -> std::same_as<ThrottlingPriority>;
};

} // namespace orvane
