#include "VDQNetworking/RequestError.h"

#include "platform/HttpClient.h"

#include <array>

namespace orvane {
namespace {

using Kind = RequestError::Kind;

constexpr auto kErrorDomain = "VDQNetworking.RequestError";

constexpr std::array<std::pair<int, Kind>, 7> kNamedStatuses{{
    {401, Kind::unauthorized},
    {408, Kind::requestTimeout},
    {422, Kind::unprocessableContent},
    {429, Kind::tooManyRequests},
    {502, Kind::badGateway},
    {503, Kind::serviceUnavailable},
    {504, Kind::gatewayTimeout},
}};

} // namespace

RequestError RequestError::requestFailed(Error transportError)
{
    RequestError error(Kind::requestFailed);
    error.m_transportError = std::move(transportError);
    return error;
}

RequestError RequestError::unexpectedStatusCode(int statusCode)
{
    RequestError error(Kind::unexpectedStatusCode);
    error.m_statusCode = statusCode;
    return error;
}

std::optional<RequestError> RequestError::forStatus(int statusCode)
{
    if (isSuccessStatus(statusCode))
        return std::nullopt;
    for (const auto& [status, kind] : kNamedStatuses) {
        if (status == statusCode)
            return RequestError(kind);
    }
    return unexpectedStatusCode(statusCode);
}

QString RequestError::errorDescription() const
{
    switch (m_kind) {
    case Kind::requestFailed:
        //: Error message
        return tr("Request error. %1").arg(m_transportError ? m_transportError->description : "");
    case Kind::unexpectedStatusCode:
        //: Format for network error message. %1 is the status code
        return tr("Unexpected status code: %1").arg(m_statusCode);
    case Kind::invalidResponse: return tr("Invalid response", "Network error message");
    case Kind::decodingResponseBodyFailed:
        return tr("Failed decoding the response", "Error message");
    case Kind::unauthorized: return tr("Unauthorized", "Network error message");
    case Kind::requestTimeout: return tr("Request timeout", "Network error message");
    case Kind::unprocessableContent: return tr("Unprocessable Content", "Network error message");
    case Kind::tooManyRequests: return tr("Too many requests received", "Network error message");
    case Kind::badGateway: return tr("Bad gateway", "Network error message");
    case Kind::serviceUnavailable: return tr("Service unavailable", "Network error message");
    case Kind::gatewayTimeout: return tr("Gateway timeout", "Network error message");
    }
    return {};
}

Error RequestError::toError() const
{
    return {kErrorDomain, static_cast<int>(m_kind), errorDescription()};
}

} // namespace orvane
