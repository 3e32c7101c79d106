#pragma once

#include "VDQNetworking/HTTPResponse.h"
#include "VDQNetworking/Request.h"
#include "VDQNetworking/RequestError.h"

#include <future>
#include <memory>

namespace orvane {

/// Sends requests, once each: it neither retries nor logs. Callable from any thread.
class Networking {
public:
    /// Gets the server's answer whenever one came, for failures too, so that its headers can be
    /// read. Runs exactly once, on a background thread.
    template <typename Value>
    using ResponseCompletion =
        std::function<void(const std::optional<HTTPResponse>&, const RequestResult<Value>&)>;

    virtual ~Networking() = default;

    /// Name, version and build of the running program.
    static QString defaultUserAgent();

    template <typename Value>
    void send(const Request<Value>& request,
              std::type_identity_t<ResponseCompletion<Value>> completion)
    {
        transmit(request, [request, completion](const RequestResult<HTTPResponse>& answer) {
            if (answer)
                completion(*answer, resultOf(request, *answer));
            else
                completion(std::nullopt, tl::unexpected(answer.error()));
        });
    }

    /// For callers that may wait, which the main thread and completions may not.
    template <typename Value>
    std::future<RequestResult<Value>> send(const Request<Value>& request)
    {
        const auto promise = std::make_shared<std::promise<RequestResult<Value>>>();
        send(request, [promise](const auto&, const auto& result) { promise->set_value(result); });
        return promise->get_future();
    }

protected:
    using AnswerHandler = std::function<void(const RequestResult<HTTPResponse>&)>;

    /// Returns at once and later reports the answer, of any status, or why none came.
    virtual void transmit(const HTTPCall& call, AnswerHandler handler) = 0;

private:
    template <typename Value>
    static RequestResult<Value> resultOf(const Request<Value>& request,
                                         const HTTPResponse& response)
    {
        if (const auto error = RequestError::forStatus(response.statusCode))
            return tl::unexpected(*error);
        if (std::optional<Value> value = request.parseResponse(response.body))
            return std::move(*value);
        return tl::unexpected(RequestError(RequestError::Kind::decodingResponseBodyFailed));
    }
};

} // namespace orvane
