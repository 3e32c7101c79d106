#include "Connect/Network/ThrottlingRequest.h"

#include "VDQNetworking/Networking.h"

namespace orvane {
namespace {

template <Throttlable T>
void sendValue(const T& value, const ThrottlingRequest::Context& context)
{
    const auto handleAnswer =
        [context, completion = value.completion](const std::optional<HTTPResponse>& response,
                                                 const RequestResult<typename T::Value>& result) {
            if (const auto limits = response ? RateLimits::announcedBy(*response) : std::nullopt)
                context.updateRateLimits(*limits);
            const ResponseHandling handling =
                result ? ResponseHandling::removeFromQueue : responseHandling(result.error());
            if (completion && removesFromQueue(handling))
                completion(result);
            context.didFinishSending(handling);
        };
    context.network.send(value.request(), handleAnswer);
}

} // namespace

ThrottlingPriority ThrottlingRequest::priorityLevel() const
{
    return std::visit([](const auto& value) { return value.priority(); }, type);
}

bool ThrottlingRequest::isUpdateOf(const QUuid& transferID) const
{
    const TransferUpdate* update = transferUpdate();
    return update && update->externalID == transferID;
}

void ThrottlingRequest::send(const Context& context) const
{
    std::visit([&](const auto& value) { sendValue(value, context); }, type);
}

} // namespace orvane
